#!/usr/bin/env python3
"""Writes the endpoint tables of the fiscal components (VIRaServicosNFe.ini, VIRaServicosCTe.ini,
VIRaServicosMDFe.ini) from the authorities' public address lists.

    gerar_tabelas.py <folder of the address lists> <output folder>

The address lists folder holds nfe/, cte/ and mdfe/ with the per-state XML lists, the authoriser
maps (autorizadores.json) and the NFC-e consultation addresses (uri_consulta_nfce.json).

Table format (one INI text per document kind):
  [<model>_<state or authority>_<P|H>]   P production, H homologation
  <service>_<version>=<address>          version with two decimals
  <service>=<address>                    address used whatever the version (URL-QRCode, ...)
  Usar=<section>                         section used for the services this one does not list
  SoapAction=<section>                   table of the SOAP actions, by the same keys
"""
import json
import sys
import xml.etree.ElementTree as ET
from pathlib import Path

UFS = ["AC", "AL", "AM", "AP", "BA", "CE", "DF", "ES", "GO", "MA", "MG", "MS", "MT", "PA", "PB", "PE", "PI",
       "PR", "RJ", "RN", "RO", "RR", "RS", "SC", "SE", "SP", "TO"]
AUTORIDADES = {"SVCAN": "SVC-AN", "SVCRS": "SVC-RS", "SVCSP": "SVC-SP"}
AMBIENTES = (("producao", "P"), ("homologacao", "H"))

NFE_SERVICOS = {
    "NfeRetAutorizacao": "NFeRetAutorizacao",
    "NfeDistribuicaoDFe": "NFeDistribuicaoDFe",
    "RecepcaoEPEC": "EventoEPEC",
    "CscNFCe": "AdministrarCSCNFCe",
    "NfeConsultaQR": "URL-QRCode",
}
CTE_SERVICOS = {
    "CTeRecepcaoSincV4": "CTeRecepcaoSinc",
    "CTeRecepcaoSimpV4": "CTeRecepcaoSimp",
    "CTeRecepcaoGTVeV4": "CTeRecepcaoGTVe",
    "CTeRecepcaoOSV4": "CTeRecepcaoOS",
    "CTeConsultaV4": "CTeConsultaProtocolo",
    "CTeStatusServicoV4": "CTeStatusServico",
    "CTeRecepcaoEventoV4": "RecepcaoEvento",
    "CTeDistribuicaoDFe": "CTeDistribuicaoDFe",
    "QRCode": "URL-QRCode",
}
MDFE_SERVICOS = {
    "MDFeConsulta": "MDFeConsultaProtocolo",
    "MDFeDistribuicaoDFe": "MDFeDistDFeInt",
    "MDFeRecepcaoEvento": "RecepcaoEvento",
}
MDFE_QRCODE = "https://dfe-portal.svrs.rs.gov.br/mdfe/qrCode"
SEM_VERSAO = {"URL-QRCode", "URL-ConsultaNFCe", "URL-ConsultaCTe", "URL-ConsultaMDFe"}


def sigla_secao(sigla):
    return AUTORIDADES.get(sigla, sigla)


def versao(texto):
    return "%.2f" % float(texto)


def ler_lista(arquivo, nome_servico, prefixo_acao):
    """{sigla: {ambiente: [(chave, endereco, acao)]}} of one XML address list."""
    lista = {}
    for uf in ET.parse(arquivo).getroot().findall("UF"):
        sigla = uf.findtext("sigla").strip()
        for ambiente, _ in AMBIENTES:
            no = uf.find(ambiente)
            if no is None:
                continue
            itens = lista.setdefault(sigla, {}).setdefault(ambiente, [])
            for servico in no:
                endereco = (servico.text or "").strip()
                if not endereco:
                    continue
                nome = nome_servico(servico.tag, servico.get("operation", ""))
                if nome == "URL-QRCode":
                    # one address: the one of version 2 of the QR code when both are listed
                    if any(c == nome for c, _, _ in itens):
                        if servico.get("version") != "200":
                            continue
                        itens[:] = [i for i in itens if i[0] != nome]
                    chave = nome
                else:
                    chave = nome + "_" + versao(servico.get("version"))
                acao = ""
                if nome not in SEM_VERSAO and servico.get("operation") and servico.get("method"):
                    acao = prefixo_acao + servico.get("operation") + "/" + servico.get("method")
                itens.append((chave, endereco, acao))
    return lista


class Tabela:
    def __init__(self, titulo):
        self.titulo = titulo
        self.secoes = {}
        self.acoes = {}

    def secao(self, nome):
        return self.secoes.setdefault(nome, {})

    def adicionar(self, modelo, lista, autorizadores):
        for sigla, ambientes in lista.items():
            for ambiente, letra in AMBIENTES:
                nome = "%s_%s_%s" % (modelo, sigla_secao(sigla), letra)
                chaves = self.secao(nome)
                acoes = {}
                for chave, endereco, acao in ambientes.get(ambiente, []):
                    chaves[chave] = endereco
                    if acao:
                        acoes[chave] = acao
                if acoes:
                    self.acoes[nome] = acoes
        for uf in UFS:
            autorizador = autorizadores.get(uf, uf)
            for _, letra in AMBIENTES:
                nome = "%s_%s_%s" % (modelo, uf, letra)
                chaves = self.secao(nome)
                if autorizador != uf:
                    chaves["Usar"] = "%s_%s_%s" % (modelo, sigla_secao(autorizador), letra)

    def escrever(self, arquivo):
        # identical SOAP-action tables are written once
        tabelas = {}
        for secao, acoes in self.acoes.items():
            chave = tuple(sorted(acoes.items()))
            if chave not in tabelas:
                modelo = secao.split("_")[0]
                nome = "SOAP_%s_%d" % (modelo, 1 + sum(1 for n in tabelas.values() if n.startswith("SOAP_" + modelo + "_")))
                tabelas[chave] = nome
            self.secao(secao)["SoapAction"] = tabelas[chave]
        linhas = ["; " + self.titulo,
                  "; Public addresses of the tax authorities' web services. Written by gerar_tabelas.py;",
                  "; replace this file (setting IniServicos) when the authorities publish new addresses.", ""]
        for nome in sorted(self.secoes):
            chaves = self.secoes[nome]
            if not chaves:
                continue
            linhas.append("[%s]" % nome)
            for k in sorted(chaves, key=lambda k: (k in ("Usar", "SoapAction"), k.upper())):
                linhas.append("%s=%s" % (k, chaves[k]))
            linhas.append("")
        for chave, nome in sorted(tabelas.items(), key=lambda i: i[1]):
            linhas.append("[%s]" % nome)
            for k, v in chave:
                linhas.append("%s=%s" % (k, v))
            linhas.append("")
        Path(arquivo).write_text("\r\n".join(linhas), encoding="ascii")


def main(origem, destino):
    origem, destino = Path(origem), Path(destino)
    destino.mkdir(parents=True, exist_ok=True)

    # NF-e and NFC-e
    aut = json.loads((origem / "nfe/autorizadores.json").read_text())
    nfe = Tabela("Endpoint table of the NF-e (model 55) and NFC-e (model 65)")
    nome_nfe = lambda tag, op: NFE_SERVICOS.get(tag, tag)
    prefixo = "http://www.portalfiscal.inf.br/nfe/wsdl/"
    nfe.adicionar("NFe", ler_lista(origem / "nfe/wsnfe_4.00_mod55.xml", nome_nfe, prefixo), aut["55"])
    nfe.adicionar("NFCe", ler_lista(origem / "nfe/wsnfe_4.00_mod65.xml", nome_nfe, prefixo), aut["65"])
    # the national environment receives the events of both models; the NFC-e lists do not name it
    for _, letra in AMBIENTES:
        nfe.secao("NFCe_AN_%s" % letra)["Usar"] = "NFe_AN_%s" % letra
    consulta = json.loads((origem / "nfe/uri_consulta_nfce.json").read_text())
    for tpamb, letra in (("1", "P"), ("2", "H")):
        for uf, endereco in consulta.get(tpamb, {}).items():
            nfe.secao("NFCe_%s_%s" % (uf, letra))["URL-ConsultaNFCe"] = endereco
    nfe.escrever(destino / "VIRaServicosNFe.ini")

    # CT-e, CT-e OS and GTV-e
    aut = json.loads((origem / "cte/autorizadores.json").read_text())
    cte = Tabela("Endpoint table of the CT-e (model 57), CT-e OS (67) and GTV-e (64)")
    nome_cte = lambda tag, op: CTE_SERVICOS.get(op, op)
    prefixo = "http://www.portalfiscal.inf.br/cte/wsdl/"
    cte.adicionar("CTe", ler_lista(origem / "cte/wscte_4.00_mod57.xml", nome_cte, prefixo), aut["57"])
    cte.adicionar("CTeOS", ler_lista(origem / "cte/wscte_4.00_mod67.xml", nome_cte, prefixo), aut["67"])
    cte.adicionar("GTVe", ler_lista(origem / "cte/wscte_4.00_mod64.xml", nome_cte, prefixo), aut.get("64", aut["57"]))
    cte.escrever(destino / "VIRaServicosCTe.ini")

    # MDF-e: every state uses the virtual authority of RS
    mdfe = Tabela("Endpoint table of the MDF-e (model 58)")
    nome_mdfe = lambda tag, op: MDFE_SERVICOS.get(tag, tag)
    lista = ler_lista(origem / "mdfe/wsmdfe_3.00.xml", nome_mdfe, "http://www.portalfiscal.inf.br/mdfe/wsdl/")
    lista = {"SVRS" if s == "RS" else s: v for s, v in lista.items()}
    mdfe.adicionar("MDFe", lista, {uf: "SVRS" for uf in UFS})
    # the address list names no QR-code page: the one the portal publishes, for both environments
    for _, letra in AMBIENTES:
        mdfe.secao("MDFe_SVRS_%s" % letra)["URL-QRCode"] = MDFE_QRCODE
    mdfe.escrever(destino / "VIRaServicosMDFe.ini")


if __name__ == "__main__":
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    main(sys.argv[1], sys.argv[2])
