// Bramblet's side of the widget set: the class-wide default colours of its widgets and the record
// that hands the widgets the game clock, the pointer, the action bindings, the button sound, the
// cursor, window and list images, the solid-colour shader, the fonts and the game services they
// call (a message box, a save slot's summary, an action's shown name).
#pragma once

namespace bramblet {

class Globals;

// The widget classes' default colours from the engine palette; run before the engine's white
// and black are replaced (which `set_default_widget_colours` does afterwards).
void set_default_widget_colours();
// Fills the widget set's record from the global object; again whenever a binding changes.
void configure_widgets(Globals &globals);

} // namespace bramblet
