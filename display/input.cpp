// Canvas input: mouse buttons with their capture rules, keys translated into
// the host's key codes and qualifiers, and characters, forwarded to the host
// display (callback mode) or posted as display events (adapter mode).
#include "wxcorvantis.h"

#include <wx/event.h>
#include <wx/utils.h>

#include "velkara/purefuncs.h"

// Searched in this order; every wx key occurs once.
const HostKeyPair HostKeyTable[] = {
    {256, WXK_UP},     {257, WXK_DOWN},     {258, WXK_RIGHT},  {259, WXK_LEFT},
    {261, WXK_F1},     {262, WXK_F2},       {263, WXK_F3},     {264, WXK_F4},
    {265, WXK_F5},     {266, WXK_F6},       {267, WXK_F7},     {268, WXK_F8},
    {269, WXK_F9},     {270, WXK_F10},      {271, WXK_BACK},   {272, WXK_TAB},
    {273, WXK_NUMPAD_ENTER}, {274, WXK_RETURN}, {275, WXK_ESCAPE}, {276, WXK_SPACE},
    {277, WXK_DELETE}, {278, WXK_F11},      {279, WXK_F12},    {280, WXK_INSERT},
    {260, WXK_HELP},   {281, WXK_HOME},     {282, WXK_END},    {283, WXK_PAGEUP},
    {284, WXK_PAGEDOWN}, {285, WXK_PRINT},  {286, WXK_PAUSE},  {287, WXK_F13},
    {288, WXK_F14},    {289, WXK_F15},      {290, WXK_F16},    {0, 0},
};

uint32_t KeyQualifiers(bool shift, bool alt, bool ctrl) {
  uint32_t q = (uint32_t)CV_QUALIFIER_BASE;
  if (shift) q |= CV_QUALIFIER_SHIFT;
  if (alt) q |= CV_QUALIFIER_ALT;
  if (ctrl) q |= CV_QUALIFIER_CTRL;
  return q;
}

void TranslateKey(int keyCode, bool shift, bool alt, bool ctrl, bool meta, bool capsLock,
                  int *hostCode, uint32_t *qualifiers) {
  // Each rule below applies only when the ones before it did not, so Alt and
  // Ctrl are up whenever a later rule looks at Shift alone: the qualifier
  // word is the same for every rule.
  *qualifiers = KeyQualifiers(shift, alt, ctrl);
  for (const HostKeyPair *k = HostKeyTable; k->HostCode; k++) {
    if (k->WxKey == keyCode) {
      *hostCode = k->HostCode;
      return;
    }
  }
  if (ctrl || alt || meta) {
    *hostCode = 0;
  } else if (keyCode >= 'A' && keyCode <= 'Z') {
    *hostCode = (shift || capsLock) ? keyCode : keyCode - 'A' + 'a';
  } else if (keyCode >= '0' && keyCode <= '9') {
    *hostCode = keyCode;
  } else {
    *hostCode = 0;
  }
}

void wxCorvantis::HandleMouse(int button, wxMouseEvent &event) {
  int x = event.GetX(), y = event.GetY();
  int pressed = 0;
  if (button != CV_INPUT_MOTION) {
    // The toolkit reports the second press of a double click as a double
    // click instead of a press; to the host it is a press like the first.
    pressed = event.ButtonDown() || event.ButtonDClick() ? 1 : 0;
    bool inside = x >= 0 && y >= 0 && x < DisplayWidth && y < DisplayHeight;
    if (pressed) {
      if (!inside) return;
      // A second button pressed while the first holds the mouse keeps the
      // one capture: capturing again would stack a second one.
      // A window that is not on screen cannot take the mouse.
      if (!HasCapture() && IsShownOnScreen()) CaptureMouse();
    } else if (HasCapture()) {
      ReleaseMouse();
    } else if (!inside) {
      return;
    }
  }
  if (HostDisplayHandle) {
    int32_t payload[3] = {x, y, pressed};
    PostDisplayInput(HostDisplayHandle, button, payload);
  } else if (Record) {
    Record->MouseX = x;
    Record->MouseY = y;
    CvMouseEvent payload = {Record, x, y, button, pressed, 0};
    PostHostEvent(Record->HostDisplay, CV_EVENT_MOUSE, &payload);
  }
}

void wxCorvantis::HandleKey(wxKeyEvent &event, int down, int character) {
  if (!character) {
    int keyCode = event.GetKeyCode();
    if (keyCode == 0) return;
    bool shift = event.ShiftDown(), alt = event.AltDown(), ctrl = event.RawControlDown(),
         meta = event.MetaDown();
    // Caps Lock matters only to a letter typed without any modifier.
    bool capsLock = false;
    if (keyCode >= 'A' && keyCode <= 'Z' && !shift && !alt && !ctrl && !meta)
      capsLock = wxGetKeyState(WXK_CAPITAL);
    int code;
    uint32_t qualifiers;
    TranslateKey(keyCode, shift, alt, ctrl, meta, capsLock, &code, &qualifiers);
    if (HostDisplayHandle) {
      int32_t payload[3] = {code, down, (int32_t)qualifiers};
      PostDisplayInput(HostDisplayHandle, CV_INPUT_KEY, payload);
    } else if (Record) {
      Record->Qualifiers = qualifiers;
      CvKeyEvent payload = {Record, code, down, qualifiers, 0};
      PostHostEvent(Record->HostDisplay, CV_EVENT_KEY, &payload);
    }
    return;
  }
  if (!HostInterfaceAbove(6)) return;
  uint32_t ch = (uint32_t)event.GetUnicodeKey();
  if (ch == 0 || !TestCharCode(ch)) return;
  if (HostDisplayHandle) {
    int32_t payload[3] = {(int32_t)ch, 0, 0};
    PostDisplayInput(HostDisplayHandle, CV_INPUT_CHAR, payload);
  } else if (Record) {
    Record->Qualifiers = 0;
    CvCharEvent payload = {Record, (int32_t)ch, 0, 0, 0};
    PostHostEvent(Record->HostDisplay, CV_EVENT_CHAR, &payload);
  }
}

void wxCorvantis::OnMouseMotion(wxMouseEvent &event) {
  HandleMouse(CV_INPUT_MOTION, event);
  event.Skip();
}
void wxCorvantis::OnLeftButton(wxMouseEvent &event) {
  HandleMouse(CV_INPUT_LEFT, event);
  event.Skip();
}
void wxCorvantis::OnRightButton(wxMouseEvent &event) {
  HandleMouse(CV_INPUT_RIGHT, event);
  event.Skip();
}
void wxCorvantis::OnMiddleButton(wxMouseEvent &event) {
  HandleMouse(CV_INPUT_MIDDLE, event);
  event.Skip();
}
void wxCorvantis::OnKeyDown(wxKeyEvent &event) {
  HandleKey(event, 1, 0);
  event.Skip();
}
void wxCorvantis::OnKeyUp(wxKeyEvent &event) {
  HandleKey(event, 0, 0);
  event.Skip();
}
void wxCorvantis::OnChar(wxKeyEvent &event) {
  HandleKey(event, 0, 1);
  event.Skip();
}
