// The title block that opens most screens: a double rule, the program
// banner and another rule, and the shade runs the menus frame headings with.
#ifndef BOARDFOLIO_ADDEDIT_TITLE_BLOCK_H_
#define BOARDFOLIO_ADDEDIT_TITLE_BLOCK_H_

#include <string>

namespace addedit {

// The banner's three lines as colour-coded text (code page 437).
std::string RuleLine();
std::string BannerLine();
// `light` light shades, `medium` medium shades and `dark` dark shades, and
// the same run mirrored after `middle`.
std::string ShadeFrame(int light, int medium, int dark, const std::string& middle);

// The three banner lines, each in colour 9 with one new line (no clearing).
void BannerLines();
// ClearScreen, the banner lines, one more new line.
void TitleBlock();

}  // namespace addedit

#endif  // BOARDFOLIO_ADDEDIT_TITLE_BLOCK_H_
