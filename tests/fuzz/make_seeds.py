#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets (run once; the seeds are committed)."""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))
PAWN, ROOK, KNIGHT, BISHOP, QUEEN, KING = 1, 2, 3, 4, 5, 6
T2 = 20


def start_board():
    b = [0] * 64
    back = [ROOK, KNIGHT, BISHOP, QUEEN, KING, BISHOP, KNIGHT, ROOK]
    for c in range(8):
        b[c] = back[c]
        b[8 + c] = PAWN
        b[48 + c] = PAWN + T2
        b[56 + c] = back[c] + T2
    return b


def square(name):
    return int(name[1]) - 1, ord(name[0]) - ord('a')


def records_of(moves):
    """Undo records (moved, fromRow, fromCol, captured, toRow, toCol) of a game in long notation;
    a fifth letter r, n or b names the promotion piece, folded into the moved piece's byte; q
    stands for a queen mark that the game never writes (a queen promotion keeps the pawn's code)."""
    b = start_board()
    out = []
    for ply, m in enumerate(moves):
        team1 = ply % 2 == 0
        rank = 0 if team1 else 7
        off = 0 if team1 else T2
        if m in ('O-O', 'O-O-O'):
            king_side = m == 'O-O'
            mark = -3 if king_side else -4
            out.append((-1, -2, -2, -1, mark, mark))
            b[rank * 8 + 4] = 0
            b[rank * 8 + (7 if king_side else 0)] = 0
            b[rank * 8 + (6 if king_side else 2)] = KING + off
            b[rank * 8 + (5 if king_side else 3)] = ROOK + off
            continue
        fr, fc = square(m[0:2])
        tr, tc = square(m[2:4])
        moved, captured = b[fr * 8 + fc], b[tr * 8 + tc]
        kind = {'r': ROOK, 'n': KNIGHT, 'b': BISHOP}.get(m[4:5], QUEEN)
        stored = 40 + moved - PAWN + kind if kind != QUEEN or m[4:5] == 'q' else moved
        out.append((stored, fr, fc, captured, tr, tc))
        if moved % T2 == PAWN and fc != tc and captured == 0:
            b[fr * 8 + tc] = 0  # en passant
        b[tr * 8 + tc] = moved
        b[fr * 8 + fc] = 0
        if moved % T2 == PAWN and tr in (0, 7):
            b[tr * 8 + tc] = kind + off
    return b, out


def text(values):
    return bytes((v + 33) & 0xFF for v in values)


def undo_text(records):
    return b''.join(text((r[1], r[2], r[0], r[4], r[5], r[3])) for r in records)


def saved_game(board_bytes, undo_bytes, saved=True, turn=False, computer=False, t1=-60, t2=-60):
    flags = (1 if saved else 0) | (2 if turn else 0) | (4 if computer else 0)
    return bytes([flags]) + struct.pack('<ii', t1, t2) + bytes([len(board_bytes)]) + board_bytes + undo_bytes


def game(moves, **kw):
    board, records = records_of(moves)
    return saved_game(text(board), undo_text(records), turn=len(moves) % 2 == 1, **kw)


def write(target, name, data):
    folder = os.path.join(HERE, 'corpus', target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), 'wb') as f:
        f.write(data)


GAMES = {
    'start': [],
    'open': ['e2e4', 'e7e5'],
    'scholars-mate': ['e2e4', 'e7e5', 'f1c4', 'b8c6', 'd1h5', 'g8f6', 'h5f7'],
    'castling': ['e2e4', 'e7e5', 'g1f3', 'b8c6', 'f1c4', 'd7d6', 'O-O', 'c8e6', 'd2d3', 'd8d7',
                 'b1c3', 'O-O-O'],
    'en-passant': ['e2e4', 'a7a6', 'e4e5', 'd7d5', 'e5d6'],
    'promotion': ['h2h4', 'g7g5', 'h4g5', 'h7h6', 'g5h6', 'f8g7', 'h6g7', 'e7e6', 'g7h8'],
    'knight-promotion': ['h2h4', 'g7g5', 'h4g5', 'h7h6', 'g5h6', 'f8g7', 'h6g7', 'e7e6', 'g7h8n'],
    # Records the reader refused to be written back: ''N((7, the queen mark of Team 1, and 'b'.
    'queen-mark': ['h2h4', 'g7g5', 'h4g5', 'a7a6', 'g5g6', 'a6a5', 'g6g7', 'a5a4', 'g7h8q'],
    'queen-mark-team-2': ['a2a3', 'h7h5', 'g2g4', 'h5g4', 'a3a4', 'g4g3', 'a4a5', 'g3h2', 'a5a6',
                          'h2g1q'],
}

for name, moves in GAMES.items():
    write('saved_game', name, game(moves, computer=name in ('scholars-mate', 'promotion'), t1=300, t2=287))

board, records = records_of(GAMES['castling'])
write('saved_game', 'not-offered', game(GAMES['open'], saved=False))
write('saved_game', 'short-board', saved_game(text(start_board())[:63], b''))
write('saved_game', 'long-board', saved_game(text(start_board()) + b'!', b''))
write('saved_game', 'bad-piece-code', saved_game(b'*' + text(start_board())[1:], b''))
write('saved_game', 'trailing-undo', saved_game(text(board), undo_text(records) + b'"%'))
# A promotion mark on a pawn move that does not reach the last row.
write('saved_game', 'promotion-mark-mid-board', saved_game(text(start_board()), b'"%L$%!'))
open_board, open_records = records_of(GAMES['open'])
write('saved_game', 'wrong-turn', saved_game(text(open_board), undo_text(open_records), turn=True))
write('saved_game', 'off-board-record', saved_game(text(start_board()), text((9, 4, 1, 3, 4, 0))))
write('saved_game', 'board-not-the-moves', saved_game(text(start_board()), undo_text(records_of(['e2e4'])[1]),
                                                     turn=True))
write('saved_game', 'illegal-move', saved_game(text(records_of(['e2e5'])[0]), undo_text(records_of(['e2e5'])[1]),
                                              turn=True))

FENS = {
    'start': 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1',
    'en-passant': 'rnbqkbnr/ppp1p1pp/8/3pPp2/8/8/PPPP1PPP/RNBQKBNR w KQkq f6 0 3',
    'castling': 'r3k2r/pppq1ppp/2np1n2/2b1p1B1/2B1P1b1/2NP1N2/PPPQ1PPP/R3K2R b KQkq - 4 8',
    'promotion': '8/P6k/8/8/8/8/6Kp/8 w - - 0 1',
    'mate': 'rnb1kbnr/pppp1ppp/8/4p3/6Pq/5P2/PPPPP2P/RNBQKBNR w KQkq - 1 3',
    'stalemate': '7k/5Q2/6K1/8/8/8/8/8 b - - 0 1',
    'four-fields': '4k3/8/8/8/8/8/8/4K3 b - -',
    'no-king': '8/8/8/8/8/8/8/8 w - - 0 1',
    'two-kings': 'kk6/8/8/8/8/8/8/K7 w - - 0 1',
    'pawn-back-rank': 'P3k3/8/8/8/8/8/8/4K3 w - - 0 1',
    'nine-files': 'rnbqkbnr/ppppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq - 0 1',
    'bad-ep': 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR w KQkq e9 0 1',
    'check-not-to-move': '4k3/8/8/8/8/8/4Q3/4K3 w - - 0 1',
    'castling-without-rooks': '4k3/8/8/8/8/8/8/4K3 w KQkq - 0 1',
    'empty': '',
    'control-bytes': 'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBN\x00 w\x7f KQkq - 0 1',
}
for name, fen in FENS.items():
    write('fen', name, fen.encode('latin-1'))

# SAN: byte 0 picks the position of fuzz_san.cpp (bit 7: ranks from Black's side).
SANS = {
    'pawn': (0, b'e4'), 'knight': (0, b'Nf3'), 'castle': (1, b'O-O'), 'castle-long': (1, b'0-0-0+'),
    'en-passant': (2, b'exf6'), 'promotion': (3, b'a8=Q'), 'under-promotion': (3, b'hxg8N'),
    'black-promotion': (4, b'a1=R'), 'ambiguous': (5, b'Nb6'), 'disambiguated': (5, b'Na8b6'),
    'mate': (6, b'Kf2'), 'black-ranks': (0x80, b'e5'), 'annotated': (0, b'Nc3!?'),
    'nul-piece': (0, b'\x00e4'), 'nul-promotion': (3, b'a8=\x00'), 'empty': (0, b''),
}
for name, (position, text) in SANS.items():
    write('san', name, bytes([position]) + text)

PGNS = {
    'game': b'[Event "Casual"]\n[White "A"]\n[Black "B"]\n[Result "1-0"]\n\n'
            b'1. e4 e5 2. Bc4 Nc6 3. Qh5 Nf6 4. Qxf7# 1-0\n',
    'comments': b'[Event "x"]\n\n1. e4 {best} (1. d4 d5) e5 $1 2. Nf3 ; a line\n Nc6 *\n',
    'black-first': b'[FEN "' + b'rnbqkbnr/pppppppp/8/8/8/8/PPPPPPPP/RNBQKBNR b KQkq - 0 1' + b'"]\n\n1... e5 *\n',
    'escaped-tag': b'[Event "a \\"quoted\\" \\\\ name"]\n\n*\n',
    'unclosed-tag': b'[Event "open\n\n1. e4 *\n',
    'nul-in-move': b'1. e4\x00 e5 *\n',
    'empty': b'',
}
for name, text in PGNS.items():
    write('pgn', name, text)

STATUS_LINES = {
    'start': b';E2E4,E7E5', 'repetition': b';G1F3,G8F6,F3G1,F6G8,G1F3,G8F6,F3G1,F6G8',
    'promotion': b'4k3/P7/8/8/8/8/8/4K3 w - - 0 1;A7A8Q', 'nul-promotion': b'4k3/P7/8/8/8/8/8/4K3 w - - 0 1;A7A8\x00',
    'no-semicolon': b'no games here', 'carriage-return': b';E2E4\r', 'bad-fen': b'xx;E2E4',
    'fifty': b'4k3/8/8/8/8/8/r7/R3K3 w - - 99 60;A1B1,E8E7', 'empty': b'',
}
for name, text in STATUS_LINES.items():
    write('status_batch', name, text)

# The move box: lines as a player types them on a two-player screen.
MOVE_BOX = {
    'scholars-mate': b'e2e4\ne7-e5\nf1c4\nb8 c6\nd1h5\ng8f6\nh5xf7',
    'notation': b'e4\ne5\nNf3\nnc6\nBb5\na6\nO-O',
    'commands': b'help\nl\nc\np N\ns e\nm g1\nq',
    'promotion': b'h4\ng5\nhxg5\nh6\ng6\nh5\ng7\nh4\ngxh8=N\nBg7',
    'refused': b'Bishop to e4!\ne2e5\n\x00e4\ne7e8\x00\nm z9\np \x07',
    'long-line': b'z' * 2000,
}
for name, text in MOVE_BOX.items():
    write('move_box', name, text)
