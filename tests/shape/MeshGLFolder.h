// A mesh test's own folder (MeshFolder) together with the GL test context, each test's GL
// attributes pushed before and popped after, the modelview matrix starting as the identity.
#pragma once

#include "GLTestContext.h"
#include "MeshFiles.h"

namespace meshtest {

class MeshGLFolder : public MeshFolder {
 protected:
  void SetUp() override {
    MeshFolder::SetUp();
    ASSERT_TRUE(gltest::MakeCurrent()) << "the GL tests need a display (scripts/test starts one)";
    glPushAttrib(GL_ALL_ATTRIB_BITS);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
  void TearDown() override {
    glPopAttrib();
    MeshFolder::TearDown();
  }
};

}  // namespace meshtest
