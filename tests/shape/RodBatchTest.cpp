// Links gathered into one array: each rod covers the pixels, in the colour, of the shaft
// DrawArrow draws between the same points, filled and outlined.
#include <gtest/gtest.h>

#include "GLTestContext.h"
#include "shape/DrawPrimitives.h"
#include "shape/RodBatch.h"

namespace {

using RodBatchTest = gltest::GLTest;

TEST_F(RodBatchTest, RodsAreTheShaftsDrawArrowDraws) {
  struct Link {
    float from[3], to[3];
    GLubyte colour[3];
  };
  // Every sign of the direction (DrawArrow turns by the sign of x), along each axis, long
  // enough for the thickest shaft and short enough for the thinnest; the last is too short to
  // draw.
  const Link links[] = {
      {{-3, -3, 0}, {-1, -2.5f, 0.5f}, {255, 0, 0}},
      {{2, -3, 0.2f}, {0.5f, -2, -0.4f}, {0, 255, 0}},
      {{-3, 2, 0}, {-3, 3.5f, 0}, {0, 0, 255}},
      {{0, 0, -1}, {0, 0, 1}, {255, 255, 0}},
      {{1, 1, 0}, {3.5f, 1, 0}, {255, 0, 255}},
      {{-1, 0.5f, 0.3f}, {-2.5f, 3, -0.2f}, {0, 255, 255}},
      {{0.5f, -1, 0}, {0.52f, -1.01f, 0}, {200, 100, 50}},
      {{2, 2, 0}, {2, 2, 0.000001f}, {255, 255, 255}},
  };
  for (GLenum mode : {GL_FILL, GL_LINE}) {
    const auto draw = [&](bool batched) {
      return gltest::RenderPixels([&] {
        glPushAttrib(GL_ENABLE_BIT | GL_POLYGON_BIT | GL_CURRENT_BIT);
        glEnable(GL_DEPTH_TEST);
        glPolygonMode(GL_FRONT_AND_BACK, mode);
        glPushMatrix();
        glRotatef(30, 1, 0.5f, 0);
        RodBatch rods;
        for (const Link& link : links) {
          if (batched) {
            rods.Add(link.from, link.to, link.colour);
            continue;
          }
          glColor3ubv(link.colour);
          glPushMatrix();
          glTranslatef(link.from[0], link.from[1], link.from[2]);
          DrawArrow(link.to[0] - link.from[0], link.to[1] - link.from[1], link.to[2] - link.from[2],
                    true, false, 1);
          glPopMatrix();
        }
        rods.Draw();
        EXPECT_TRUE(rods.Empty());
        glPopMatrix();
        glPopAttrib();
      });
    };
    const auto shafts = draw(false), rods = draw(true);
    int lit = 0, differing = 0;
    for (size_t i = 0; i < shafts.size(); ++i) {
      lit += shafts[i].r || shafts[i].g || shafts[i].b;
      differing += shafts[i].r != rods[i].r || shafts[i].g != rods[i].g || shafts[i].b != rods[i].b;
    }
    EXPECT_GT(lit, 50) << "polygon mode " << mode;
    EXPECT_EQ(differing, 0) << "polygon mode " << mode << ", of " << lit << " lit pixels";
  }
}

}  // namespace
