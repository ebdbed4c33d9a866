// The yardstick of the start-up and memory bench: the least an FLTK program does to show
// one window of Velmor's size on the screen.
#include <FL/Fl.H>
#include <FL/Fl_Double_Window.H>

int main()
{
    Fl_Double_Window window(0, 0, 212, 68, "bare");
    window.show();
    return Fl::run();
}
