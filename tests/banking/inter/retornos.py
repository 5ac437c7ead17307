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


def detalhe(ocorrencia, nn, doc, recebido='0000000000000', credito='000000', rejeicao=''):
    return linha((1, '1'), (21, '112'), (24, '0001'), (28, '0123456789'), (38, 'SEU-' + doc), (71, nn), (87, '112'), (90, ocorrencia),
                 (92, '140524'), (98, doc), (119, '100524'), (125, '0000000010000'), (160, recebido), (173, credito),
                 (182, 'JOSE DA SILVA'), (227, '00012345678909'), (241, rejeicao))


linhas = [
    linha((1, '02RETORNO01COBRANCA'), (47, 'PADARIA SAO JOAO LTDA'), (77, '077INTER'), (95, '130524'), (395, '000001')),
    detalhe('02', '00000000123', 'NF1'),
    linha((1, '7'), (395, '000003')),
    detalhe('06', '00000000006', 'NF2', '0000000010150', '150524'),
    detalhe('03', '00000000017', 'NF3', rejeicao='CEP INVALIDO'),
    detalhe('07', '00000000028', 'NF4'),
    detalhe('99', '00000000039', 'NF5'),
    linha((1, '9'), (395, '000007')),
]
with open(os.path.join(aqui, 'retorno400.ret'), 'w', encoding='latin-1', newline='') as f:
    f.write(''.join(l + '\r\n' for l in linhas))
