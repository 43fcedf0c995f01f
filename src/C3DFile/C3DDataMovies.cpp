// Links to the movie files of a trial (POINT:MOVIE_ID and POINT:MOVIE_DELAY).
#include <cstring>

#include "C3DFile/C3DData.h"
#include "platform/TextCase.h"

int TC3DData::FindMovie(const char* file) {
  if (!file) return -1;
  // Stored names are cut to 31 characters; a longer name is looked up the same way.
  char id[sizeof movieIds[0]];
  platform::CopyBounded(id, sizeof id, file);
  for (int m = 0; m < movieCount; ++m)
    if (platform::EqualNoCase(movieIds[m], id)) return m;
  return -1;
}

bool TC3DData::AddMovie(const char* file, float delay) {
  if (!file) return false;
  const int existing = FindMovie(file);
  if (existing >= 0) {
    movieDelays[existing] = delay;
    return true;
  }
  if (movieCount >= kMaxMovies) return false;
  platform::CopyBounded(movieIds[movieCount], sizeof movieIds[0], file);
  movieDelays[movieCount] = delay;
  ++movieCount;
  moviesModified = true;
  return true;
}

bool TC3DData::RemoveMovie(int index) {
  if (index < 0 || index >= movieCount) return false;
  for (int m = index + 1; m < movieCount; ++m) {
    memcpy(movieIds[m - 1], movieIds[m], sizeof movieIds[0]);
    movieDelays[m - 1] = movieDelays[m];
  }
  --movieCount;
  movieIds[movieCount][0] = 0;
  movieDelays[movieCount] = 0.0f;
  moviesModified = true;
  return true;
}
