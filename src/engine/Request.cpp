/*
 * Keeps two process-wide lists, the live requests and the names of those called without an answer,
 * which the class's static methods report.
 */
#include "engine/Request.h"

#include <algorithm>
#include <cstdio>

namespace engine {
namespace {
// Created inside the first request's constructor, so it outlives requests that are themselves
// static.
std::vector<const RequestBase*>& Live() {
    static std::vector<const RequestBase*> live;
    return live;
}
std::vector<std::string>& FaultList() {
    static std::vector<std::string> faults;
    return faults;
}
}  // namespace

RequestBase::RequestBase(const char* name) : name_(name) { Live().push_back(this); }

RequestBase::~RequestBase() { std::erase(Live(), this); }

std::vector<std::string> RequestBase::Unanswered() {
    std::vector<std::string> names;
    for (const RequestBase* r : Live())
        if (!r->Answered()) names.emplace_back(r->Name());
    // Sorting brings equal names together, as unique drops only neighbours: two unanswered
    // requests named "tip" give one entry.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

const std::vector<std::string>& RequestBase::Faults() { return FaultList(); }

void RequestBase::ClearFaults() { FaultList().clear(); }

void RequestBase::ReportUnanswered() const {
    FaultList().emplace_back(name_);
    std::fprintf(stderr, "request without an answer: %s\n", name_);
}

}  // namespace engine
