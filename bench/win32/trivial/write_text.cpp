// The floor of a hexdump export run as a whole process: a program built with
// nothing but KERNEL32 that starts, maps the finished text (TEXT, which
// bench/hexdump_vs_xxd.sh made with Velmor's export just before, so it is in
// the page cache: mapped, it costs no read and no copy) and writes it to OUT
// in chunks of 1 MiB. It prints the seconds of the write alone.
//
//   bench_write_text.exe TEXT OUT
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
    if (argc < 3) return 2;
    HANDLE in = CreateFileA(argv[1], GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                            FILE_FLAG_SEQUENTIAL_SCAN, nullptr);
    if (in == INVALID_HANDLE_VALUE) return 1;
    LARGE_INTEGER size = {};
    GetFileSizeEx(in, &size);
    HANDLE mapping = CreateFileMappingA(in, nullptr, PAGE_READONLY, 0, 0, nullptr);
    const char* text = mapping ? static_cast<const char*>(MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, 0)) : nullptr;
    if (!text) return 1;
    LARGE_INTEGER f, t0, t1;
    QueryPerformanceFrequency(&f);
    QueryPerformanceCounter(&t0);
    HANDLE out = CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) return 1;
    for (LONGLONG done = 0; done < size.QuadPart;) {
        const DWORD want = DWORD(size.QuadPart - done < (1 << 20) ? size.QuadPart - done : (1 << 20));
        DWORD wrote = 0;
        if (!WriteFile(out, text + done, want, &wrote, nullptr) || wrote == 0) return 1;
        done += wrote;
    }
    CloseHandle(out);
    QueryPerformanceCounter(&t1);
    UnmapViewOfFile(text);
    CloseHandle(mapping);
    CloseHandle(in);
    std::printf("write seconds %.4f\n", double(t1.QuadPart - t0.QuadPart) / double(f.QuadPart));
    return 0;
}
