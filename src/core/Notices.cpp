/*
 * Keeps the one Notices that callers share, built on first Get.
 */
#include "core/Notices.h"

Notices& Notices::Get() {
    static Notices notices;
    return notices;
}
