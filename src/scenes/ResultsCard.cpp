#include "scenes/ResultsCard.h"

#include "scenes/Build.h"
#include "scenes/MenuLook.h"

#include <cctype>

namespace tether::build {

ResultsCardParts resultsCard(Runtime& rt, Object& canvas, const std::string& name, int lineCount,
                             const std::vector<std::string>& buttons) {
    using namespace menulook;
    ResultsCardParts parts;
    Object& shade = widget(rt, canvas, name, fullScreen());
    shade.add<Image>().color = Color{0, 0, 0, 0.6f};
    parts.root = &shade;
    const float lineHeight = 52, height = 90 + lineHeight * float(lineCount) + 110;
    Object& box = image(rt, shade, "Box", {.size = {760, height}}, kPanel);
    float y = height / 2 - 60;
    for (int i = 0; i < lineCount; ++i) {
        const bool title = i == 0;
        parts.lines.push_back(&label(rt, box, "Line" + std::to_string(i), {.position = {0, y}, .size = {720, 60}}, "",
                                     title ? 50 : 32, title ? kGold : kText));
        y -= title ? 70 : lineHeight;
    }
    const float width = 240, gap = 40;
    float x = -(float(buttons.size()) * width + float(buttons.size() - 1) * gap) / 2 + width / 2;
    for (const std::string& text : buttons) {
        // "PLAY AGAIN" is "PlayagainButton": the first letter kept, the rest in small letters.
        std::string buttonName;
        for (char ch : text)
            if (ch != ' ') buttonName += buttonName.empty() ? ch : char(std::tolower(static_cast<unsigned char>(ch)));
        parts.buttons.push_back(&button(rt, box, buttonName + "Button",
                                        {.position = {x, -height / 2 + 60}, .size = {width, 70}},
                                        parts.buttons.empty() ? kPlay : kButton, text, 30));
        x += width + gap;
    }
    shade.setActive(false);
    return parts;
}

} // namespace tether::build
