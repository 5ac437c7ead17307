#!/usr/bin/env python3
# Writes the hand-made return files of this folder from Banestes's record positions (1-based), apart
# from the program: python3 retornos.py
import functools, os, sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..'))
from registros import gravar, linha

gravar = functools.partial(gravar, AQUI)


def detalhe(seq, cod, nn, motivos='', extra=()):
    # nosso número 8 and its two digits; account code: account 00000012345 from its second digit and digit 6
    return linha(400, [(1, '1'), (2, '02'), (4, '11222333000181'), (18, '00000123456'), (38, 'SEU-%d' % nn), (63, '%08d00' % nn),
                       (108, '1'), (109, cod), (111, '140524'), (117, 'DOC-%d' % nn), (147, '100524'), (156, '0000015075'),
                       (174, '01'), (319, motivos), (395, '%06d' % seq)] + list(extra))


gravar('retorno400.ret', [
    linha(400, [(1, '02RETORNO01COBRANCA'), (27, '00000123456'), (47, 'PADARIA SAO JOAO LTDA'), (77, '021BANESTES'),
                (95, '150524'), (395, '000001')]),
    detalhe(2, '02', 1),
    detalhe(3, '06', 2, '03', [(83, '03'), (176, '0000000000100'), (254, '0000000015175'), (267, '0000000000100')]),
    detalhe(4, '03', 3, '084587'),
    detalhe(5, '28', 4, '02', [(111, '000000'), (176, '0000000000250')]),
    detalhe(6, '10', 5),
    linha(400, [(1, '9'), (395, '000007')]),
])


def segmento(letra, seq, campos):
    return linha(240, [(1, '02100013'), (9, '%05d' % seq), (14, letra)] + campos)


def t(seq, cod, n, motivos='', extra=()):
    return segmento('T', seq, [(16, cod), (38, '%08d' % n), (46, '00'), (58, '1'), (59, 'DOC-%d' % n), (74, '10052024'),
                               (82, '000000000015075'), (106, 'SEU-%d' % n), (133, '1'), (138, '12345678909'),
                               (149, 'JOSE DA SILVA'), (214, motivos), (222, '02')] + list(extra))


gravar('retorno240.ret', [
    linha(240, [(1, '02100000'), (18, '2'), (19, '11222333000181'), (53, '00000'), (59, '000000012345'), (71, '00'),
                (73, 'PADARIA SAO JOAO LTDA'), (103, 'BANESTES'), (143, '2'), (144, '15052024'), (158, '000017')]),
    linha(240, [(1, '02100011T01'), (18, '2'), (19, '011222333000181')]),
    t(1, '02', 1),
    segmento('U', 2, []),
    t(3, '06', 2, '03', [(199, '000000000000100')]),
    segmento('U', 4, [(18, '000000000000100'), (78, '000000000015175'), (93, '000000000015075'), (138, '14052024'), (146, '15052024')]),
    segmento('Y', 5, []),
    t(6, '03', 3, '084587'),
    segmento('U', 7, [(138, '00000000')]),
    t(8, '28', 4, '02', [(199, '000000000000250')]),
    t(9, '10', 5),
    linha(240, [(1, '02100015'), (18, '000011')]),
    linha(240, [(1, '02199999'), (18, '000001'), (24, '000013')]),
])
