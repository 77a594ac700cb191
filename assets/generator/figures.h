#pragma once
// People seen from the waist or chest up, as a news camera frames them: suits, shirts, hair,
// faces and what their hands hold. Every size follows from the head height, so one figure
// serves a close anchor shot and a distant stage alike.

#include <QColor>
#include <QPainter>
#include <QPointF>

namespace generator {

enum class Hair { short_neat, side_part, receding, long_straight, bob, balaclava };
enum class Hands { resting, microphone, gesture, rifle, interviewer_microphone };

struct Figure {
    QPointF head_centre;
    double head = 60;  // head height in pixels, chin to crown
    QColor skin{232, 190, 160};
    QColor hair_colour{30, 26, 24};
    Hair hair = Hair::short_neat;
    QColor jacket{36, 40, 52};
    bool jacket_open = true;  // false: no jacket, the shirt is the outer layer
    QColor shirt{240, 242, 246};
    QColor tie{150, 30, 40};
    bool has_tie = true;
    bool speaking = false;  // mouth open
    double turn = 0;        // -1 facing left of the picture … 1 facing right
    Hands hands = Hands::resting;
    bool hand_on_right = true;  // which side of the picture the active hand is on
    double torso_length = 0;    // head heights below the head centre; 0 = past the picture edge
};

void draw_figure(QPainter& p, const Figure& figure);

}  // namespace generator
