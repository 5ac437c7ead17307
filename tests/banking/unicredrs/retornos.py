#!/usr/bin/env python3
# Writes the hand-made return files of this folder and of ../unicredes from the positions of the
# banks' layouts: python3 retornos.py
import os
aqui = os.path.dirname(os.path.abspath(__file__))


def linha(largura, *campos):
    """A line of `largura` blanks with each (position, text) written at its 1-based position."""
    l = [' '] * largura
    for p, t in campos:
        l[p - 1:p - 1 + len(t)] = list(t)
    assert len(l) == largura, campos
    return ''.join(l)


def gravar(pasta, nome, linhas):
    with open(os.path.join(aqui, '..', pasta, nome), 'w', encoding='latin-1', newline='') as f:
        f.write(''.join(l + '\r\n' for l in linhas))


def detalhe400_rs(ocorrencia, nn, doc, valor='0000000010000', recebido='0000000000000', credito='000000', motivos=''):
    return linha(400, (1, '102'), (4, '11222333000181'), (22, '001'), (26, '0101'), (30, '1234567'), (37, '8'),
                 (38, 'SEU-' + doc), (71, nn), (109, ocorrencia), (111, '140524'), (117, doc), (147, '100524'), (153, valor),
                 (166, '091'), (169, '0101'), (176, '0000000000250'), (254, recebido), (296, credito), (319, motivos), (395, '000002'))


gravar('unicredrs', 'retorno400.ret', [
    linha(400, (1, '02RETORNO01COBRANCA'), (27, '00000000000000987654'), (47, 'PADARIA SAO JOAO LTDA'), (77, '091UNICRED'),
          (95, '130524'), (109, '00042'), (395, '000001')),
    detalhe400_rs('02', '0000000001', 'NF1', motivos='00'),
    linha(400, (1, '7'), (395, '000003')),
    detalhe400_rs('06', '0000012345', 'NF2', recebido='0000000010150', credito='150524'),
    detalhe400_rs('03', '0000000008', 'NF3', motivos='024499'),
    detalhe400_rs('77', '0000000006', 'NF4'),
    linha(400, (1, '9'), (395, '000006')),
])


def header240(banco, codigo):
    return linha(240, (1, banco + '00000'), (18, '2'), (19, '11222333000181'), (53, '00101'), (58, '5'), (59, codigo),
                 (73, 'PADARIA SAO JOAO LTDA'), (143, '2'), (144, '13052024'), (158, '000042'))


def t240(banco, seq, ocorrencia, carteira_nn, doc, seu, motivos=''):
    return linha(240, (1, banco + '00013'), (9, seq), (14, 'T'), (16, ocorrencia), (39, carteira_nn), (58, '1'), (59, doc),
                 (74, '10052024'), (82, '000000000010000'), (106, seu), (199, '000000000000250'), (214, motivos))


def u240(banco, seq, recebido='000000000000000', credito='00000000', canal='000'):
    return linha(240, (1, banco + '00013'), (9, seq), (14, 'U'), (18, '000000000000100'), (78, recebido), (93, recebido),
                 (108, canal), (138, '14052024'), (146, credito))


def arquivo240(banco, codigo, titulos, segmentos):
    return ([header240(banco, codigo), linha(240, (1, banco + '00011T01'))] + segmentos +
            [linha(240, (1, banco + '00015')), linha(240, (1, banco + '99999'), (18, '000001'))])


# Unicred RS: carteira at 39-41, nosso número at 46-55.
rs = lambda nn: '001    ' + nn
gravar('unicredrs', 'retorno240.ret', arquivo240('091', '00000000987654', 4, [
    t240('091', '00001', '02', rs('0000000001'), 'NF1', 'SEU-NF1', '00'),
    u240('091', '00002'),
    t240('091', '00003', '06', rs('0000012345'), 'NF2', 'SEU-NF2'),
    u240('091', '00004', '000000000010150', '15052024'),
    t240('091', '00005', '03', rs('0000000008'), 'NF3', 'SEU-NF3', '0145  99'),
    u240('091', '00006'),
    linha(240, (1, '09100013'), (9, '00007'), (14, 'Z')),
    t240('091', '00008', '77', rs('0000000006'), 'NF4', 'SEU-NF4'),
    u240('091', '00009'),
]))


def detalhe400_es(ocorrencia, nn, doc, recebido='0000000000000', credito='000000', complementos='0000000000'):
    return linha(400, (1, '102'), (4, '11222333000181'), (18, '0101'), (23, '00123456'), (31, '7'), (46, nn.zfill(17)),
                 (109, ocorrencia), (111, '140524'), (117, doc), (147, '100524'), (153, '0000000010000'), (166, '136'), (169, '0101'),
                 (176, credito), (182, '0000250'), (254, recebido), (280, 'SEU-' + doc), (306, recebido), (319, complementos),
                 (395, '000002'))


gravar('unicredes', 'retorno400.ret', [
    linha(400, (1, '02RETORNO01COBRANCA'), (47, 'PADARIA SAO JOAO LTDA'), (77, '136UNICRED DO BRAS'), (95, '130524'),
          (101, '0000042'), (108, '00000000987654'), (395, '000001')),
    detalhe400_es('02', '00000000019', 'NF1'),
    linha(400, (1, '7'), (395, '000003')),
    detalhe400_es('06', '00000000140', 'NF2', '0000000010150', '150524'),
    detalhe400_es('03', '00000000060', 'NF3', complementos='01A5C20000'),
    detalhe400_es('02', '00000000190', 'NF5', complementos='0000000005'),
    detalhe400_es('77', '00000000220', 'NF4'),
    linha(400, (1, '9'), (395, '000007')),
])

# Unicred ES: carteira at 39-40 and the nosso número at 39-57, seu número and document at 59-73.
es = lambda nn: nn.zfill(19)
gravar('unicredes', 'retorno240.ret', arquivo240('136', '00000000987654', 4, [
    t240('136', '00001', '02', es('00000000019'), 'NF1', '', '00'),
    u240('136', '00002'),
    t240('136', '00003', '06', es('00000000140'), 'NF2', ''),
    u240('136', '00004', '000000000010150', '15052024', '333'),
    t240('136', '00005', '03', es('00000000060'), 'NF3', '', 'A5'),
    u240('136', '00006'),
    linha(240, (1, '13600013'), (9, '00007'), (14, 'Z')),
    t240('136', '00008', '77', es('00000000220'), 'NF4', ''),
    u240('136', '00009'),
]))
