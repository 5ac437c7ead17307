#!/usr/bin/env python3
# Writes the hand-made return file of this folder from ABC Brasil's record positions (1-based), apart
# from the program: python3 retornos.py
import functools, os, sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..'))
from registros import gravar, linha

gravar = functools.partial(gravar, AQUI)


def segmento(letra, seq, campos):
    return linha(240, [(1, '24600013'), (9, '%05d' % seq), (14, letra)] + campos)


def t(seq, cod, n, motivos='', extra=()):
    return segmento('T', seq, [(16, cod), (47, '%010d' % n), (58, '1'), (59, 'DOC-%d' % n), (74, '10052024'), (82, '000000000015075'),
                               (133, '1'), (134, '000012345678909'), (149, 'JOSE DA SILVA'), (214, motivos)] + list(extra))


gravar('retorno240.ret', [
    linha(240, [(1, '24600000'), (18, '2'), (19, '11222333000181'), (33, '4455'), (73, 'PADARIA SAO JOAO LTDA'),
                (103, 'BANCO ABC BRASIL'), (143, '2'), (144, '15052024'), (158, '000017')]),
    linha(240, [(1, '24600011T01'), (18, '2'), (19, '011222333000181')]),
    t(1, '02', 1),
    segmento('U', 1, []),
    t(2, '06', 2, '03', [(199, '000000000000100')]),
    segmento('U', 2, [(18, '000000000000100'), (78, '000000000015175'), (93, '000000000015075'), (138, '14052024'), (146, '15052024')]),
    t(3, '03', 3, '08AA  86aa'),
    t(4, '28', 4, '0114'),
    t(5, '11', 5, '05'),
    t(6, '53', 6, '1234567890'),
    t(7, '77', 7),
    segmento('Y', 7, []),
    linha(240, [(1, '24600015'), (18, '000013')]),
    linha(240, [(1, '24699999'), (18, '000001'), (24, '000015')]),
])
