#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "ui/RedeItem.h"

// A gift package as the redemption service describes it.
struct RedePackage {
    std::string code;
    int64_t redemption_package_id = 0;
    std::string redemption_package_name;
    std::vector<RedeItem> tools;
    int64_t started_at = 0;
    int64_t expired_at = 0;
    int64_t timestamp = 0;

    // Reads the service's JSON answer; throws std::runtime_error naming the field at fault.
    static RedePackage FromJson(const std::string& text);
};
