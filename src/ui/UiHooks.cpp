/*
 * Logs unanswered hook calls and keeps the one shared UiHooks, which Reset overwrites in place.
 */
#include "ui/UiHooks.h"

#include "base/Log.h"

void UiHookNotAnswered(const char* name) {
    Log::Print(std::string("界面钩子未接入: ") + name);
}

UiHooks& UiHooks::Get() {
    static UiHooks hooks;
    return hooks;
}

void UiHooks::Reset() {
    Get() = UiHooks{};
}
