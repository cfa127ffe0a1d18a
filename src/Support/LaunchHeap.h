#pragma once

// While the program reads what it keeps at launch, the allocator grows each
// thread's heap in large steps (glibc; elsewhere these do nothing). Each
// growth changes the process's memory map, which holds off every other
// thread's page faults meanwhile: grown a little at a time, the readers that
// decode the stored feed held the QML loader, the window's making and the
// engine's threads back by up to 0.3 s with 50,000 events. Only address space
// is taken: a page costs memory once it is written.
namespace LaunchHeap {

// From the start of main(); a padding set from outside stays.
void pad();
// Back to the allocator's usual steps, before a trim (which keeps the padding
// at the top of each heap). Once; later calls do nothing.
void settle();

}  // namespace LaunchHeap
