#pragma once

// The small widgets the main window's panes are made of, sized by their font so that they scale
// with the font and the screen's resolution.

class QFrame;
class QLineEdit;

namespace zqx {

class SpinField;

// Sizes a text field for about `characters` characters of its font.
void SizeForCharacters(QLineEdit* field, int characters);
// An info field of the motion and scenario editors and the play-time field (8 characters).
QLineEdit* MakeInfoField();
// A read-only field for `characters` characters (servo properties).
QLineEdit* MakeReadOnlyField(int characters);
// A field with a spin, limited to `characters` characters.
SpinField* MakeSpinField(int characters);
// The frame a timeline canvas lives in; it takes the extra width and height of its pane.
QFrame* MakeCanvasFrame();

}  // namespace zqx
