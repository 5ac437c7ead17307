#!/usr/bin/env python3
# Writes the hand-made return file of this folder from the positions of the bank's layout:
# python3 retornos.py
import os
aqui = os.path.dirname(os.path.abspath(__file__))


def linha(*campos):
    l = [' '] * 400
    for p, t in campos:
        l[p - 1:p - 1 + len(t)] = list(t)
    assert len(l) == 400, campos
    return ''.join(l)


def detalhe(ocorrencia, nn, doc, recebido='0000000000000', credito='000000', motivo=''):
    return linha((1, '102'), (4, '11222333000181'), (38, 'SEU-' + doc), (63, nn), (108, '9'), (109, ocorrencia), (111, '140524'),
                 (117, 'NF-' + doc), (147, '100524'), (153, '0000000010000'), (176, '0000000000250'), (254, recebido),
                 (267, '0000000000150'), (280, '0000000000000'), (296, credito), (378, motivo))


linhas = [
    linha((1, '02RETORNO01COBRANCA'), (27, '00000000012345'), (47, 'PADARIA SAO JOAO LTDA'), (77, '633RENDIMENTO'), (95, '130524'),
          (109, '00042'), (395, '000001')),
    detalhe('02', '000000002', '1'),
    linha((1, '7'), (395, '000003')),
    detalhe('06', '000000010', '2', '0000000010150', '150524'),
    detalhe('03', '000000003', '3', motivo='00000014'),
    detalhe('15', '000000004', '4', motivo='00000007'),
    detalhe('77', '000000005', '5'),
    linha((1, '9'), (395, '000008')),
]
with open(os.path.join(aqui, 'retorno400.ret'), 'w', encoding='latin-1', newline='') as f:
    f.write(''.join(l + '\r\n' for l in linhas))
