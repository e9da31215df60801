#include "tests/shell/stack_offset_call.h"

#ifdef _WIN32
#define STACK_OFFSET_CALL "_CallWithStackOffset"
#else
#define STACK_OFFSET_CALL "CallWithStackOffset"
#endif

// Written out by hand: a compiler keeps the stack aligned on its own. The arguments sit at 8 to
// 28 bytes above the frame pointer.
asm(".text\n"
    ".globl " STACK_OFFSET_CALL "\n"
    STACK_OFFSET_CALL ":\n"
    "  pushl %ebp\n"
    "  movl %esp, %ebp\n"
    "  movl 28(%ebp), %ecx\n"
    "  andl $-16, %esp\n"
    "  subl %ecx, %esp\n"
    "  subl $16, %esp\n"
    "  movl 12(%ebp), %eax\n"
    "  movl %eax, 0(%esp)\n"
    "  movl 16(%ebp), %eax\n"
    "  movl %eax, 4(%esp)\n"
    "  movl 20(%ebp), %eax\n"
    "  movl %eax, 8(%esp)\n"
    "  movl 24(%ebp), %eax\n"
    "  movl %eax, 12(%esp)\n"
    "  call *8(%ebp)\n"
    "  movl %ebp, %esp\n"
    "  popl %ebp\n"
    "  ret\n");
