#pragma once
// Tweens of canvas widgets: fades, colours, fill amounts and typed text. Each dies with its widget.
#include <memory>
#include <string>

#include "engine/tween/Tween.h"

namespace engine {
class CanvasGroup;
class Graphic;
class Image;
class Text;
}  // namespace engine

namespace engine::tween {

std::shared_ptr<Tweener<float>> Fade(CanvasGroup* group, float to, float duration);
// Image or text: the alpha of its colour.
std::shared_ptr<Tweener<float>> Fade(Graphic* graphic, float to, float duration);
std::shared_ptr<Tweener<Color>> ColorTo(Graphic* graphic, Color to, float duration);
std::shared_ptr<Tweener<float>> FillAmount(Image* image, float to, float duration);

// Types `text` into the widget at a constant speed, one character (code point) at a time. Rich-text
// tags are never shown half-written: every shown character carries its style from the first frame.
// Completing (or killing with complete) shows the whole text exactly as given.
std::shared_ptr<Tween> Typewrite(Text* widget, std::string text, float duration);

// What the typing shows after `visible` characters of `text` (exposed for tests and previews).
std::string TypedPrefix(const std::string& text, size_t visible, bool richText = true);
size_t VisibleLength(const std::string& text, bool richText = true);

}  // namespace engine::tween
