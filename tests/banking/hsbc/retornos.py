#!/usr/bin/env python3
# Writes the hand-made return files of this folder from the bank's record positions (1-based),
# apart from the program: python3 retornos.py
import functools, os, sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..'))
from registros import gravar, linha

gravar = functools.partial(gravar, AQUI)


def detalhe400(cod, nn, seu, motivos='', extra=()):
    campos = [(1, '114'), (4, '11222333000181'), (38, seu), (108, '1'), (109, cod), (111, '130524'),
              (117, 'DOC-' + seu[-2:]), (127, nn), (147, '100524'), (153, '0000000015075'), (319, motivos)]
    return linha(400, campos + list(extra))


cabecalho = [(1, '02RETORNO01COBRANCA'), (28, '0123'), (38, '4567809'), (47, 'PADARIA SAO JOAO LTDA'),
             (77, '399HSBC'), (95, '130524'), (109, '00000456789'), (120, '140524'), (389, '00042')]
gravar('retorno400.ret', [
    linha(400, cabecalho),
    detalhe400('02', '00000123453', 'SEU-02'),
    detalhe400('06', '00000124450', 'SEU-06', '0000150000', [(176, '0000000000250'), (254, '0000000015075')]),
    detalhe400('03', '00000125457', 'SEU-03', '0209'),
    linha(400, [(1, '5'), (395, '000005')]),
    detalhe400('28', '00000126454', 'SEU-28', '12', [(176, '0000000000300')]),
    detalhe400('19', '00000127451', 'SEU-19', '', [(295, 'A')]),
    detalhe400('77', '00000128458', 'SEU-77'),
    linha(400, [(1, '9'), (395, '000009')]),
])

# A CNR file: nosso número at 63, seu número at 117, the credit date of each title at 83.
cnr = [c if c[0] != 1 else (1, '02RETORNO01COBRANCA CNR') for c in cabecalho]
gravar('retorno400-cnr.ret', [
    linha(400, cnr),
    linha(400, [(1, '114'), (4, '11222333000181'), (63, '0000000000001'), (83, '150524'), (108, '2'), (109, '06'),
                (117, 'SEU001XXXX'), (147, '100524'), (153, '0000000015075'), (254, '0000000015075')]),
    linha(400, [(1, '9')]),
])


def segmento(letra, seq, campos):
    return linha(240, [(1, '39900013'), (9, '%05d' % seq), (14, letra)] + campos)


def t(seq, cod, nn, doc, motivos='', extra=()):
    return segmento('T', seq, [(16, cod), (38, nn), (58, '2'), (59, doc), (74, '15032025'),
                               (82, '000000000015075'), (97, '00012345'), (214, motivos)] + list(extra))


def u(seq, extra=()):
    return segmento('U', seq, list(extra))


gravar('retorno240.ret', [
    linha(240, [(1, '39900000'), (18, '2'), (19, '11222333000181'), (53, '00123'), (58, ' '), (59, '000000045678'),
                (71, '9'), (73, 'PADARIA SAO JOAO LTDA'), (103, 'HSBC'), (143, '2'), (144, '13052024'), (158, '000042')]),
    linha(240, [(1, '39900011R01'), (18, '2'), (19, '011222333000181'), (200, '14052024')]),
    u(1, [(78, '000000000001000')]),
    t(2, '02', '0000000000001', 'DOC-02'),
    u(3),
    t(4, '06', '0000000000002', 'DOC-06', '00', [(97, '23700001'), (199, '000000000000250')]),
    u(5, [(18, '000000000000100'), (78, '000000000015175'), (93, '000000000014925'), (138, '14052024'), (146, '15052024')]),
    segmento('Y', 6, []),
    t(7, '03', '0000000000003', 'DOC-03', '0209  '),
    u(8, [(138, '00000000')]),
    t(9, '28', '0000000000004', 'DOC-28', '12', [(97, '000'), (199, '000000000000300')]),
    t(10, '77', '0000000000005', 'DOC-77'),
    linha(240, [(1, '39900015'), (18, '000012')]),
    linha(240, [(1, '39999999'), (18, '000001'), (24, '000014')]),
])
