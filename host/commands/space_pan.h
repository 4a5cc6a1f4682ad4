#pragma once
// While the user holds Space to move the sheet, the repeats of that key are
// kept from the web view: WebKit would hide the pointer again on each one,
// and the hand cursor would flicker for as long as the drag lasts.
namespace qf::host {

inline constexpr unsigned spaceKeyval = 0x020;  // GDK_KEY_space

class SpaceKeyFilter {
 public:
  // A key press; true when it must not reach the page. Only a repeat of
  // Space while `pan` holds is dropped. The toolkit gives no repeat flag:
  // with detectable auto-repeat (X11) and on Wayland a held key sends
  // presses without releases between them, which is what marks a repeat.
  bool press(unsigned keyval, bool pan);
  void release(unsigned keyval);
  // The window lost the keyboard: the next Space is a fresh press.
  void reset() { spaceDown_ = false; }

 private:
  bool spaceDown_ = false;
};

}  // namespace qf::host
