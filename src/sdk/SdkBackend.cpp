/*
 * Keeps one factory in a function-local static, built on first use, so SetFactory works even
 * during static initialisation.
 */
#include "sdk/SdkBackend.h"

namespace {
SdkBackend::Factory& InstalledFactory() {
    static SdkBackend::Factory factory;
    return factory;
}
}  // namespace

void SdkBackend::SetFactory(Factory factory) {
    InstalledFactory() = std::move(factory);
}

std::unique_ptr<SdkBackend> SdkBackend::Create() {
    return InstalledFactory() ? InstalledFactory()() : nullptr;
}
