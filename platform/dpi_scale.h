#pragma once
// How many device pixels a length laid out for 96 dots per inch takes on a screen of another
// density. The Windows window is laid out in 96-DPI pixels, as the control table gives its
// places and fonts, and turns each of them into the screen's pixels here alone, so that at 96 DPI
// every pixel stays where it always was and at 150 % everything is half as large again.

class DpiScale {
  public:
    static constexpr int kBaseDpi = 96;

    // What no screen reports (GetDpiForWindow's 0 for a window it does not know) is 96.
    constexpr explicit DpiScale(int dpi = kBaseDpi) : dpi_(dpi > 0 ? dpi : kBaseDpi) {}

    constexpr int dpi() const { return dpi_; }
    constexpr bool is_base() const { return dpi_ == kBaseDpi; }

    // A length or position in device pixels, rounded to the nearest, halves away from zero (as
    // Windows' MulDiv rounds), so that a negative length is the positive one turned round.
    constexpr int pixels(int base_pixels) const {
        const long long product = static_cast<long long>(base_pixels) * dpi_;
        const long long half = product < 0 ? -kBaseDpi / 2 : kBaseDpi / 2;
        return static_cast<int>((product + half) / kBaseDpi);
    }

    // A run of pixels [start, start + extent) scaled by its two ends rather than by its extent, so
    // that runs which meet at 96 DPI (a control and its neighbour, a frame and its ring) meet at
    // every density.
    struct Run {
        int start;
        int extent;
        friend constexpr bool operator==(const Run&, const Run&) = default;
    };
    constexpr Run run(int start, int extent) const {
        const int scaled_start = pixels(start);
        return {scaled_start, pixels(start + extent) - scaled_start};
    }

    friend constexpr bool operator==(DpiScale, DpiScale) = default;

  private:
    int dpi_;
};
