#!/usr/bin/env python3
# Writes the hand-made return files of this folder from the positions (1-based) of Caixa's SICOB
# return records, apart from the program: python3 retornos.py
import functools, os, sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..'))
from registros import gravar, linha

gravar = functools.partial(gravar, AQUI)


def segmento(letra, seq, campos):
    return linha(240, [(1, '10400013'), (9, '%05d' % seq), (14, letra)] + campos)


def t(seq, cod, n, motivo='', extra=()):
    return segmento('T', seq, [(16, cod), (47, '%010d' % n), (59, 'DOC-%d' % n), (74, '10052024'), (82, '000000000015075'),
                               (106, 'SEU-%d' % n), (214, motivo)] + list(extra))


# titles 1 to 5: registration, settlement (paid 151.75 with 1.00 of interest, 1.00 of tariff),
# rejection (motive 08), a tariff (motive 02) and a code the bank does not list
gravar('retorno240.ret', [
    linha(240, [(1, '10400000'), (18, '2'), (19, '11222333000181'), (33, '1234'), (37, '87000000123'), (53, '01234'), (58, '0'),
                (59, '000000000123'), (72, '4'), (73, 'PADARIA SAO JOAO LTDA'), (103, 'CAIXA ECONOMICA FEDERAL'), (143, '2'),
                (144, '15052024'), (158, '000017')]),
    linha(240, [(1, '10400011T0100020'), (18, '2'), (19, '011222333000181'), (200, '15052024')]),
    segmento('U', 0, [(18, '000000000000999')]),
    t(1, '02', 1),
    segmento('U', 1, []),
    t(2, '06', 2, '03', [(199, '000000000000100')]),
    segmento('U', 2, [(18, '000000000000100'), (78, '000000000015175'), (93, '000000000015075'), (138, '14052024'), (146, '15052024')]),
    t(3, '03', 3, '08'),
    t(4, '28', 4, '02'),
    t(5, '77', 5),
    linha(240, [(1, '10400015'), (18, '000009')]),
    linha(240, [(1, '10499999'), (18, '000001'), (24, '000011')]),
])


def detalhe400(seq, cod, n, motivo='', extra=()):
    return linha(400, [(1, '1'), (38, 'SEU-%d' % n), (63, '82%08d' % n), (87, motivo), (107, '14'), (109, cod), (111, '140524'),
                       (117, 'DOC-%d' % n), (147, '100524'), (153, '0000000015075'), (395, '%06d' % seq)] + list(extra))


# the same five titles, carteira SR
gravar('retorno400.ret', [
    linha(400, [(1, '02RETORNO01COBRANCA'), (27, '1234'), (31, '0'), (32, '00000123'), (40, '4'), (47, 'PADARIA SAO JOAO LTDA'),
                (77, '104C ECON FEDERAL'), (95, '150524'), (101, '0000017'), (150, '8700001'), (395, '000001')]),
    detalhe400(2, '01', 1),
    detalhe400(3, '21', 2, '03', [(176, '150524'), (182, '0000100'), (254, '0000000015175'), (267, '0000000000100'), (294, '160524')]),
    detalhe400(4, '03', 3, '08'),
    detalhe400(5, '09', 4, 'XY'),
    detalhe400(6, '77', 5),
    linha(400, [(1, '9'), (395, '000007')]),
])
