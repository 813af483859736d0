#pragma once
#include <string>
#include <vector>

#include "ui/UIBase.h"

namespace engine {
class Button;
class Text;
}  // namespace engine

// A message the player must see and confirm: the save was recovered, a save could not be written.
class NoticePanel : public UIBase {
public:
    engine::Text* msgText = nullptr;
    engine::Button* okBtn = nullptr;

    void Show(const std::string& text);
    bool OnBack() override;
    std::vector<std::string> SampleNames() const override {
        return {"", "SaveFailed", "StartedOver", "PrefsLost", "FolderNotWritable"};
    }
    bool ShowSample(const std::string& name) override;

protected:
    void Awake() override;
};
