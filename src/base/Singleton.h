/*
 * Creates one T per type on the first Instance call and keeps it in a static unique_ptr until
 * ResetInstance destroys it; the next Instance call then builds a new one.
 */
#pragma once
#include <memory>
#include <mutex>

// Plain singleton, created on first use. ResetInstance drops it so tests start from scratch.
template <class T>
class Singleton {
public:
    static T& Instance() {
        if (!mInstance) {
            std::lock_guard<std::mutex> lock(mLockobj);
            if (!mInstance) mInstance.reset(new T());
        }
        return *mInstance;
    }
    static bool HasInstance() { return mInstance != nullptr; }
    static void ResetInstance() {
        std::lock_guard<std::mutex> lock(mLockobj);
        // References taken from Instance earlier dangle from here on.
        mInstance.reset();
    }

protected:
    Singleton() = default;
    ~Singleton() = default;
    Singleton(const Singleton&) = delete;
    Singleton& operator=(const Singleton&) = delete;

private:
    static inline std::unique_ptr<T> mInstance;
    static inline std::mutex mLockobj;
};
