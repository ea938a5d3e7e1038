; The program inside a screen saved as a COM file: it finds the text screen, copies the
; picture stored behind this header onto it and ends. The editor fills in the header
; fields (snow flag, height, width, offset) when it saves; the code never changes.
;
; Assemble with: nasm -f bin -o com_display.bin com_display.asm
; tools/make_com_stub.sh turns the result into the table in com_program.cpp.

        cpu     8086
        org     100h

start:  jmp     short display
        nop
snow:   db      0               ; 1: store each cell during a retrace
height: db      0               ; rows
width:  dw      0               ; cells per row
offset: dw      0               ; display offset of the top-left cell
        db      'Vexilon COM file Screen Save'
        db      26              ; typing the file stops here
message:
        db      'Unsupported Video Mode', 13, 10, '$'

display:
        mov     ah, 0Fh         ; current video mode into al
        int     10h
        mov     bx, [snow]      ; bl: snow flag, bh: rows
        mov     dx, 0B000h
        cmp     al, 7           ; monochrome text, which never snows
        je      mono
        mov     dh, 0B8h        ; colour text, 80 columns: modes 2 and 3
        and     al, 0FEh
        cmp     al, 2
        je      draw
        mov     dx, message     ; any other mode would show rubbish: say so instead
        mov     ah, 9
        int     21h
        jmp     short quit

mono:   xor     bl, bl
draw:   mov     es, dx
        mov     si, picture
        mov     di, [offset]
        mov     dx, 3DAh        ; colour adapter status: bit 0 set while in retrace
        cld
        test    bh, bh          ; no rows: dec would make them 256
        jz      quit
nextrow:
        mov     cx, [width]
        push    di
        jcxz    rowdone         ; loop would take a width of 0 for 65536
        test    bl, bl
        jnz     slowcell
        rep     movsw
        jmp     short rowdone

slowcell:
        ; A store while the adapter reads its memory puts snow on the screen. Wait for
        ; the end of any retrace in progress, then for the start of the next one, and
        ; store then. Each wait is bounded, so an adapter whose status never changes
        ; costs a moment per cell instead of hanging the machine.
        lodsw
        xchg    ax, bp          ; bp holds the cell while al reads the port
        mov     ah, 0FFh
inretrace:
        in      al, dx
        test    al, 1
        jz      outside
        dec     ah
        jnz     inretrace
outside:
        mov     ah, 0FFh
        cli
waitretrace:
        in      al, dx
        test    al, 1
        jnz     store
        dec     ah
        jnz     waitretrace
store:  xchg    ax, bp
        stosw
        sti
        loop    slowcell

rowdone:
        pop     di
        add     di, 160
        dec     bh
        jnz     nextrow

quit:   mov     ax, 4C00h
        int     21h

%if ($ - $$) > 176
%error "display code runs into the picture"
%endif
        times   176 - ($ - $$) db 0
picture:
