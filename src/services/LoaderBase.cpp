/*
 * Defers Load to a TaskMgr task that holds its own copies of path and done.
 */
#include "services/LoaderBase.h"

#include "core/TaskMgr.h"

void LoaderBase::LoadAsync(const std::string& path, const Done& done) {
    TaskMgr::Instance()->AddTask([this, path, done] { Load(path, done); }, 0.0f);
}
