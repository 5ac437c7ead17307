#!/usr/bin/env python3
# Writes the hand-made return files of this folder from the bank's record positions (1-based),
# apart from the program: python3 retornos.py
import functools, os, sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..'))
from registros import gravar, linha

gravar = functools.partial(gravar, AQUI)


def detalhe(cod, seq, motivo='  ', extra=()):
    nn = '01234567' + '%09d' % seq
    return linha(400, [(1, '702'), (4, '11222333000181'), (18, '01015001234567'), (39, 'SEU-%02d' % seq), (64, nn),
                       (87, motivo), (107, '01'), (109, cod), (111, '130524'), (117, 'DOC-%02d' % seq), (147, '100524'),
                       (153, '0000000010000')] + list(extra))


gravar('retorno400.ret', [
    linha(400, [(1, '02RETORNO01COBRANCA'), (27, '01015'), (32, '001234567'), (41, '000042'), (47, 'PADARIA SAO JOAO LTDA'),
                (77, '085CECRED'), (95, '130524')]),
    detalhe('02', 1, '00'),
    linha(400, [(1, '5992'), (5, '110325'), (11, '000000000200')]),
    detalhe('06', 2, '01', [(176, '150524'), (182, '0000250'), (306, '0000000010100'), (267, '0000000000100')]),
    detalhe('03', 3, '80'),
    linha(400, [(1, '4')]),
    detalhe('28', 4, '  ', [(182, '0000300')]),
    detalhe('09', 5, 'XX'),
    detalhe('77', 6),
    linha(400, [(1, '9')]),
])


def segmento(letra, seq, campos):
    return linha(240, [(1, '08500013'), (9, '%05d' % seq), (14, letra)] + campos)


def t(seq, cod, n, motivos='', extra=()):
    return segmento('T', seq, [(16, cod), (38, '01234567%09d' % n), (58, '1'), (59, 'DOC-%02d' % n), (74, '15032025'),
                               (82, '000000000010000'), (106, 'SEU-%02d' % n), (214, motivos)] + list(extra))


gravar('retorno240.ret', [
    linha(240, [(1, '08500000'), (18, '2'), (19, '11222333000181'), (33, '10203'), (53, '001015'), (59, '0000001234567'),
                (73, 'PADARIA SAO JOAO LTDA'), (103, 'CEDRED'), (143, '2'), (144, '13052024'), (158, '000042')]),
    linha(240, [(1, '08500011T01'), (18, '2'), (19, '011222333000181')]),
    segmento('U', 1, [(78, '000000000001000')]),
    t(2, '02', 1),
    segmento('U', 3, []),
    t(4, '06', 2, '03', [(199, '000000000000250')]),
    segmento('U', 5, [(18, '000000000000100'), (78, '000000000010100'), (108, '000000000000020'), (138, '14052024'), (146, '15052024')]),
    segmento('Y', 6, []),
    t(7, '03', 3, '0809  '),
    segmento('U', 8, [(138, '00000000')]),
    t(9, '28', 4, '04', [(199, '000000000000300')]),
    t(10, '77', 5, '', [(74, '00000000')]),
    linha(240, [(1, '08500015'), (18, '000012')]),
    linha(240, [(1, '08599999'), (18, '000001'), (24, '000014')]),
])
