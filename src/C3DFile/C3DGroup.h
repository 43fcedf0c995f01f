// The generic parameter store of a trial: every group and parameter of the C3D file it came
// from, understood or not, kept so that the trial can answer questions without a dedicated
// field and the writer can give them back. Values are held in native format.
#pragma once
#include <cstdint>
#include <vector>

typedef unsigned char uchar;

class TC3DParam {
 public:
  static constexpr int kMaxDimensions = 7;  // a C3D parameter has at most seven dimensions

  // Copies name and type and max(dimCount, 1) dimensions (a scalar passes one dimension of 1);
  // allocates the elements of the type (-1 characters, 1 bytes, 2 16-bit integers, 4 floats;
  // nothing for another code) and, when data is given, fills them, converting integers and
  // floats from the processor format. data must hold the elements in file format. A parameter
  // with a dimension count outside 0..7, or more elements than an int counts, gets no data.
  TC3DParam(const char* name, int type, const uchar* dims, int dimCount, const void* data,
            int processor, bool locked);
  TC3DParam(const TC3DParam&) = delete;
  TC3DParam& operator=(const TC3DParam&) = delete;
  ~TC3DParam();

  // The one data pointer that is set (byte, character, 16-bit, float); null when none.
  void* GetData() const;

  // Elements of a parameter with these dimensions, computed in 64 bits (1 for a scalar); -1
  // when dimCount is outside 0..7. Readers check it against the bytes the record holds.
  static int64_t CountElements(const uchar* dims, int dimCount);
  // Bytes of one element of a type code; 0 for an unknown code.
  static int ElementSize(int type);

  int elementCount = 0;
  char* name = nullptr;
  signed char type = 0;
  uchar dims[8] = {};
  signed char dimCount = 0;
  uchar* byteData = nullptr;
  char* charData = nullptr;
  short* int16Data = nullptr;
  float* floatData = nullptr;
  bool locked = false;
  char* description = nullptr;  // owned text; null when the record had none
};

class TC3DGroup {
 public:
  // More parameters than any file holds (a group of a section of 65535 blocks holds fewer);
  // the limit only bounds what a hostile file can make the reader allocate.
  static constexpr int kMaxParams = 4096;

  // The file stores group numbers negative: the id keeps the absolute value.
  TC3DGroup(int id, const char* name, bool locked);
  TC3DGroup(const TC3DGroup&) = delete;
  TC3DGroup& operator=(const TC3DGroup&) = delete;
  ~TC3DGroup();

  // The first parameter named name, ASCII case ignored; null when none.
  TC3DParam* FindParam(const char* name) const;
  // Appends and takes ownership; a parameter beyond the kMaxParams-th is deleted (false).
  bool AddParam(TC3DParam* param);

  int id;
  bool locked;
  int paramCount = 0;
  char* name = nullptr;
  char* description = nullptr;  // owned text; null when the record had none
  std::vector<TC3DParam*> params;  // paramCount of them, in file order
};
