#!/usr/bin/env python3
# Writes the hand-made return files of this folder from CrediSIS's record positions (1-based), apart
# from the program: python3 retornos.py
import functools, os, sys

AQUI = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(AQUI, '..'))
from registros import gravar, linha

gravar = functools.partial(gravar, AQUI)


def segmento(letra, seq, campos):
    return linha(240, [(1, '09700013'), (9, '%05d' % seq), (14, letra)] + campos)


def t(seq, cod, n, motivos='', extra=()):
    return segmento('T', seq, [(16, cod), (52, '%06d' % n), (58, '1'), (59, 'DOC-%d' % n), (74, '10052024'), (82, '000000000015075'),
                               (106, 'SEU-%d' % n), (214, motivos)] + list(extra))


# titles 1 to 5: registration, settlement (paid 151.75 with 1.00 of interest, 1.00 of tariff),
# rejection (motives 08 and 48), a tariff and a code the bank does not list; title 6 has no document
gravar('retorno240.ret', [
    linha(240, [(1, '09700000'), (18, '2'), (19, '11222333000181'), (33, '000123456'), (53, '01234'), (58, '5'), (59, '000000012345'),
                (71, '6'), (73, 'PADARIA SAO JOAO LTDA'), (103, '097CENTRALCREDI'), (143, '2'), (144, '15052024'), (158, '000017')]),
    linha(240, [(1, '09700011T01'), (18, '2'), (19, '011222333000181')]),
    segmento('U', 0, [(18, '000000000000999')]),
    t(1, '02', 1, '00'),
    segmento('U', 1, []),
    t(2, '06', 2, '03', [(199, '000000000000100')]),
    segmento('U', 2, [(18, '000000000000100'), (78, '000000000015175'), (93, '000000000015075'), (138, '14052024'), (146, '15052024')]),
    t(3, '03', 3, '0848'),
    t(4, '28', 4, '02'),
    t(5, '77', 5),
    t(6, '02', 6, extra=[(59, ' ' * 15)]),
    linha(240, [(1, '09700015'), (18, '000010')]),
    linha(240, [(1, '09799999'), (18, '000001'), (24, '000012')]),
])


def cabecalho400(codigo):
    return linha(400, [(1, '02RETORNO01COBRANCA'), (27, '1234'), (31, '5'), (32, '00012345'), (40, '6'), (41, codigo[0]),
                       (47, 'PADARIA SAO JOAO LTDA'), (77, '097CENTRALCRED'), (95, '150524'), (101, '0000017'),
                       (150, codigo[1]), (395, '000001')])


def detalhe400(tipo, seq, cod, campo, pos7, motivo='', extra=()):
    n = int(campo[-5:])
    campos = [(1, tipo), (107, '17'), (109, cod), (111, '140524'), (117, 'DOC-%d' % n), (147, '100524'), (153, '0000000015075'),
              (395, '%06d' % seq)]
    if pos7:
        campos += [(39, 'SEU-%d' % n), (64, campo), (87, motivo)]
    else:
        campos += [(38, 'SEU-%d' % n), (63, campo.rjust(11)), (74, '0'), (81, motivo)]
    return linha(400, campos + list(extra))


# the number field as the remittance writes it: convênio 123456 and the last five of the number, or
# convênio 1234567 and the number in ten
for nome, pos7, codigo in [('retorno400.ret', False, ('123456', '')), ('retorno400c7.ret', True, ('', '1234567'))]:
    tipo = '7' if pos7 else '1'
    campo = (lambda n: '1234567%010d' % n) if pos7 else (lambda n: '123456%05d' % n)
    gravar(nome, [
        cabecalho400(codigo),
        detalhe400(tipo, 2, '02', campo(1), pos7, '00'),
        detalhe400(tipo, 3, '06', campo(2), pos7, '01', [(176, '150524'), (182, '0000100'), (254, '0000000015175'), (267, '0000000000100')]),
        detalhe400(tipo, 4, '03', campo(3), pos7, '63'),
        detalhe400(tipo, 5, '09', campo(4), pos7, '90'),
        detalhe400(tipo, 6, '77', campo(5), pos7),
        linha(400, [(1, '9'), (395, '000007')]),
    ])
