#!/usr/bin/env python3
# Writes the hand-made return files of this folder from Banco da Amazônia's record positions
# (1-based), apart from the program: python3 retornos.py
import functools, os, sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..'))
from registros import gravar, linha

gravar = functools.partial(gravar, AQUI)


def segmento(letra, seq, campos):
    return linha(240, [(1, '00300013'), (9, '%05d' % seq), (14, letra)] + campos)


def t(seq, cod, n, motivos='', extra=()):
    return segmento('T', seq, [(16, cod), (38, '%020d' % n), (58, '2'), (59, 'DOC-%d' % n), (74, '10052024'), (82, '000000000015075'),
                               (106, 'SEU-%d' % n), (214, motivos)] + list(extra))


gravar('retorno240.ret', [
    linha(240, [(1, '00300000'), (18, '2'), (19, '11222333000181'), (33, '00000000000000001234'), (53, '00123'), (58, '4'),
                (59, '000000012345'), (71, '6'), (73, 'PADARIA SAO JOAO LTDA'), (103, 'BANCO DA AMAZONIA'), (143, '2'),
                (144, '15052024'), (158, '000017')]),
    linha(240, [(1, '00300011T01'), (18, '2'), (19, '011222333000181')]),
    segmento('U', 0, [(18, '000000000000999')]),
    t(1, '02', 1, '00'),
    segmento('U', 1, []),
    t(2, '06', 2, '01', [(199, '000000000000100')]),
    segmento('U', 2, [(18, '000000000000100'), (33, '000000000000050'), (48, '000000000000025'), (63, '000000000000010'),
                      (78, '000000000015100'), (108, '000000000000030'), (123, '000000000000020'), (138, '14052024'), (146, '15052024')]),
    t(3, '09', 3, '15'),
    t(4, '28', 4, '0114'),
    t(5, '77', 5),
    linha(240, [(1, '00300015'), (18, '000009')]),
    linha(240, [(1, '00399999'), (18, '000001'), (24, '000011')]),
])


def cabecalho400(codigo):
    return linha(400, [(1, '02RETORNO01COBRANCA'), (27, '0123'), (31, '4'), (32, '00012345'), (40, '6'), (41, codigo[0]),
                       (47, 'PADARIA SAO JOAO LTDA'), (77, '003BANCO DA AMAZONIA'), (95, '150524'), (101, '0000017'),
                       (150, codigo[1]), (395, '000001')])


def detalhe400(tipo, seq, cod, n, pos7, motivo='', extra=()):
    campos = [(1, tipo), (107, '02'), (109, cod), (111, '140524'), (117, 'DOC-%d' % n), (147, '100524'), (153, '0000000015075'),
              (395, '%06d' % seq)]
    if pos7:
        campos += [(39, 'SEU-%d' % n), (71, '%010d' % n), (87, motivo)]
    else:
        campos += [(38, 'SEU-%d' % n), (63, '%011d' % n), (81, motivo)]
    return linha(400, campos + list(extra))


for nome, pos7, codigo in [('retorno400.ret', False, ('001234', '')), ('retorno400c7.ret', True, ('', '1234567'))]:
    tipo = '7' if pos7 else '1'
    gravar(nome, [
        cabecalho400(codigo),
        detalhe400(tipo, 2, '02', 1, pos7, '00'),
        detalhe400(tipo, 3, '06', 2, pos7, '01', [(176, '150524'), (182, '0000100'), (254, '0000000015075'), (267, '0000000000100')]),
        detalhe400('1', 4, '07', 3, pos7, '03'),
        detalhe400(tipo, 5, '09', 4, pos7, '15'),
        detalhe400(tipo, 6, '77', 5, pos7),
        linha(400, [(1, '9'), (395, '000007')]),
    ])
