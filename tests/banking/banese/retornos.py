#!/usr/bin/env python3
# Writes the hand-made return files of this folder from Banese's record positions (1-based), apart
# from the program: python3 retornos.py
import functools, os, sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..'))
from registros import gravar, linha

gravar = functools.partial(gravar, AQUI)


def detalhe(seq, cod, nn, dv, motivos='', extra=()):
    # nosso número: its last 8 digits and the digit; account code: the account's first 11 digits
    return linha(400, [(1, '1'), (2, '02'), (4, '11222333000181'), (18, '00012345678'), (38, 'SEU-%d' % nn), (63, '%08d%s0' % (nn, dv)),
                       (108, '1'), (109, cod), (111, '140524'), (117, 'DOC-%d' % nn), (147, '100524'), (156, '0000015075'),
                       (174, '21'), (378, motivos), (395, '%06d' % seq)] + list(extra))


gravar('retorno400.ret', [
    linha(400, [(1, '02RETORNO01COBRANCA'), (27, '00012345678'), (47, 'PADARIA SAO JOAO LTDA'), (77, '047BANESE'),
                (95, '150524'), (395, '000001')]),
    detalhe(2, '02', 1, '7'),
    detalhe(3, '06', 2, '5', '', [(83, '03'), (176, '0000000000100'), (254, '0000000015075')]),
    detalhe(4, '03', 3, '3', '0845  87'),
    detalhe(5, '28', 4, '1', '', [(111, '000000'), (176, '0000000000250')]),
    detalhe(6, '77', 5, '0'),
    linha(400, [(1, '9'), (395, '000007')]),
])


def segmento(letra, seq, campos):
    return linha(240, [(1, '04700013'), (9, '%05d' % seq), (14, letra)] + campos)


def t(seq, cod, n, t214='', extra=()):
    return segmento('T', seq, [(16, cod), (40, '01'), (42, '%015d' % n), (59, 'DOC-%d' % n), (74, '10052024'), (82, '000000000015075'),
                               (97, '04700012'), (106, 'SEU-%d' % n), (149, 'JOSE DA SILVA'), (214, t214)] + list(extra))


gravar('retorno240.ret', [
    linha(240, [(1, '04700000'), (18, '2'), (19, '11222333000181'), (53, '00001'), (59, '12345'), (64, '9'),
                (73, 'PADARIA SAO JOAO LTDA'), (103, 'BANESE'), (143, '2'), (144, '15052024'), (158, '000017')]),
    linha(240, [(1, '04700011T01'), (18, '2'), (19, '011222333000181'), (192, '15052024'), (200, '16052024')]),
    t(1, '02', 1),
    segmento('U', 1, []),
    t(2, '06', 2, '0701', [(97, '000'), (199, '000000000000100')]),
    segmento('U', 2, [(18, '000000000000100'), (78, '000000000015175'), (93, '000000000015075'), (138, '14052024'), (146, '15052024')]),
    segmento('Y', 2, []),
    t(3, '03', 3, '08'),
    segmento('W', 3, [(16, '03'), (29, '45')]),
    t(4, '28', 4, '', [(106, '000000')]),
    t(5, '77', 5),
    linha(240, [(1, '04700015'), (18, '000011')]),
    linha(240, [(1, '04799999'), (18, '000001'), (24, '000013')]),
])
