#pragma once
// Scales a picture that arrives one row at a time to an exact target size by area averaging:
// every target pixel is the mean of the source area it covers, partly covered source pixels
// weighted by the covered fraction. Only one target row of sums is kept, so a big picture never
// needs a buffer of its own size. Integer arithmetic throughout, rounded to nearest.

#include <cstdint>
#include <span>
#include <vector>

class AreaScaler {
  public:
    enum class Layout {
        // Source rows are tightly packed RGB bytes; target pixels are 0xffRRGGBB.
        rgb,
        // Source rows are tightly packed RGBA bytes with the colour already multiplied by alpha;
        // target pixels are premultiplied 0xAARRGGBB. Averaging premultiplied values keeps the
        // colour of invisible pixels out of the edges.
        premultiplied_rgba,
        // Source rows are tightly packed CMYK bytes; target pixels hold their means as
        // 0xKKCCMMYY, for a colour conversion that follows.
        cmyk,
    };

    // Source rows [first_row, end_row), for parts of one picture decoded side by side, each
    // into a scaler of its own: a band writes the target rows that lie wholly inside it and
    // keeps the sums of those it shares with the bands above and below, which join_bands adds
    // up. Without a band the scaler takes the whole source.
    struct Band {
        int first_row = 0;
        int end_row = 0;
    };

    // Target rows are 32-bit pixels with `target_stride` bytes from one row to the next. All
    // sizes must be positive, and a band must lie inside the source.
    AreaScaler(int source_width, int source_height, int target_width, int target_height,
               std::uint8_t* target, std::size_t target_stride, Layout layout = Layout::rgb);
    AreaScaler(int source_width, int source_height, int target_width, int target_height,
               std::uint8_t* target, std::size_t target_stride, Layout layout, Band band);

    // Takes the band's next source row, top to bottom. Rows past the band are ignored.
    void push_row(const std::uint8_t* pixels);

    // True once every target row has been written; for a band that ends the picture, every
    // row from its first on but one it shares with the band above.
    bool complete() const { return next_target_row_ >= target_height_; }

    // Writes the target row that `upper` and `lower`, adjoining bands of one picture that have
    // taken all their rows, share; true when then every target row of both is written.
    static bool join_bands(AreaScaler& upper, AreaScaler& lower);

    // The same for any number of adjoining bands, top to bottom, the last ending the picture:
    // writes every target row two or more of them share, a band lying wholly inside one target
    // row included; true when then every target row of all of them is written.
    static bool join_bands(std::span<AreaScaler* const> bands);

  private:
    // A source span [first, first + count) of weights, one span per target column.
    struct Span {
        int first;
        int count;
        std::uint32_t weight_offset;
    };

    void build_column_spans();
    template <int Channels>
    void scale_row(const std::uint8_t* pixels);
    // `weight` is at most one target row's height in grid units: 32 bits, so the loop can use
    // 32-by-32-bit products.
    void add_row(std::uint32_t weight);
    void emit_target_row();
    void write_target_row(int row, std::vector<std::uint64_t>& sums);

    int source_width_;
    int source_height_;
    int target_width_;
    int target_height_;
    std::uint8_t* target_;
    std::size_t target_stride_;
    int channels_;

    std::vector<Span> columns_;
    std::vector<std::uint32_t> column_weights_;  // per span, the overlap of each source column
    std::vector<std::uint64_t> sums_;            // channel sums of the target row being built
    std::vector<std::uint32_t> row_;             // the latest source row scaled across

    int first_source_row_ = 0;
    int next_source_row_ = 0;
    int end_source_row_ = 0;
    int first_target_row_ = 0;
    int next_target_row_ = 0;
    // The target row this band shares with the band above, and its sums from this band's rows;
    // -1 when the band starts where a target row starts.
    int shared_row_ = -1;
    std::vector<std::uint64_t> shared_sums_;
    std::uint64_t reciprocal_ = 0;  // of source width × source height, for exact division
};
