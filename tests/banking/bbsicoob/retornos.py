#!/usr/bin/env python3
# Writes the hand-made return file of this folder from the record positions of Banco do Brasil
# through SICOOB (1-based), apart from the program: python3 retornos.py
import functools, os, sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..'))
from registros import gravar, linha

gravar = functools.partial(gravar, AQUI)


def segmento(letra, seq, campos):
    return linha(240, [(1, '75600013'), (9, '%05d' % seq), (14, letra)] + campos)


def t(seq, cod, n, motivos='', extra=()):
    return segmento('T', seq, [(16, cod), (38, '%020d' % (12345678900000000 + n)), (58, '17'), (60, 'DOC-%d' % n), (75, '10052024'),
                               (83, '000000000015075'), (106, 'SEU-%d' % n), (215, motivos)] + list(extra))


gravar('retorno240.ret', [
    linha(240, [(1, '75600000'), (71, 'PADARIA SAO JOAO LTDA'), (143, '2'), (158, '000017'), (189, '15052024')]),
    linha(240, [(1, '75600011T01'), (134, '02'), (136, '11222333000181')]),
    segmento('U', 0, [(18, '000000000000999')]),
    t(1, '02', 1, '00'),
    segmento('U', 1, []),
    t(2, '06', 2, '01', [(200, '000000000000100')]),
    segmento('U', 2, [(18, '000000000000100'), (33, '000000000000050'), (48, '000000000000025'), (63, '000000000015100'),
                      (123, '000000000000010'), (138, '14052024'), (146, '15052024')]),
    t(3, '03', 3, '08451499  '),
    t(4, '09', 4, '90'),
    t(5, '20', 5, '          '),
    t(6, '77', 6),
    linha(240, [(1, '75600015'), (18, '000010')]),
    linha(240, [(1, '75699999'), (18, '000001'), (24, '000012')]),
])
