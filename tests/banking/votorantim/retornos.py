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


def detalhe(ocorrencia, nn, doc, especie='01', pago='0000000000000', credito='000000', motivos='00000000'):
    return linha((1, '102'), (4, '11222333000181'), (38, 'SEU-' + doc), (63, nn), (99, '01'), (101, ocorrencia), (111, '140524'),
                 (117, 'NF-' + doc), (147, '100524'), (153, '0000000010000'), (174, especie), (176, '0000000000250'),
                 (189, '0000000000100'), (215, '0000000000000'), (228, '0000000000000'), (241, '0000000000000'), (254, pago),
                 (267, '0000000000150'), (280, '0000000000000'), (296, credito), (367, motivos))


linhas = [
    linha((1, '02RETORNO01COBRANCA'), (27, '0000012345'), (47, 'PADARIA SAO JOAO LTDA'), (77, '655BANCO VOTORANTIM S/A'),
          (100, '130524'), (395, '000042')),
    detalhe('02', '0000000001', '1'),
    linha((1, '7'), (395, '000003')),
    detalhe('06', '0000000002', '2', '08', '0000000010150', '150524', '05000012'),
    detalhe('03', '0000000003', '3', '31', motivos='05000012'),
    detalhe('16', '0000000004', '4', '99', motivos='36990000'),
    detalhe('77', '0000000005', '5'),
    linha((1, '9'), (395, '000008')),
]
with open(os.path.join(aqui, 'retorno400.ret'), 'w', encoding='latin-1', newline='') as f:
    f.write(''.join(l + '\r\n' for l in linhas))
