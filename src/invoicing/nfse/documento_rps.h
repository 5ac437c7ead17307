#pragma once
// The RPS document of a service invoice as our NFS-e component keeps it (layout in
// documento_rps.md beside this file): the invoice's header, provider, taker, lines and taxes read
// from the database in one query each, written as UTF-8 XML and read back from it. Amounts travel
// as exact decimals with "." and two places (rates and quantities up to four).

#include "platform/currency.h"

#include <QByteArray>
#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <vector>

namespace nfse {

struct PrestadorRps {
    QString cnpj, inscricaoMunicipal, razaoSocial, nomeFantasia, codigoMunicipio, uf;
    QString regimeCrt;  // the parameters' tax regime as stored ("geral_regimecrt"; empty: not informed)
    QString simplesNacional;       // nfse_simplesnacional as stored ('S', 'N'; empty: not informed)
    QString optanteSimples;        // "1" opting for the Simples Nacional, "2" not; empty: not informed
    QString incentivadorCultural;  // "1" yes, "2" no (nfse_incentivadorcultural 'S'/'N'); empty: not informed
};

// Whether the provider opts for the Simples Nacional: the tax regime decides where the parameters
// hold it (the same table the national NFS-e writes its option from), else nfse_simplesnacional.
QString OptanteSimplesRps(const QString& regimeCrt, const QString& simplesNacional);
// Empty when nfse_simplesnacional agrees with the tax regime (or either is not informed); else why
// the RPS is not written: the municipality would be told one regime and the national NFS-e another.
QString ConflitoOptanteSimples(const PrestadorRps& p);

struct TomadorRps {
    qint64 codigo = 0;
    QString cpf, cnpj;  // digits only; one of them
    QString inscricaoMunicipal, razaoSocial, logradouro, numero, bairro, cidade, uf, cep, telefone, email;
};

struct ItemRps {
    QString codigo, descricao;
    Currency valorUnitario, quantidade, valorTotal;
};

struct ValoresRps {
    Currency servicos, deducoes, outrasRetencoes, descontoCondicionado, descontoIncondicionado, baseCalculo,
        aliquota, iss, issRetido, pis, cofins, inss, ir, csll, liquido;
    bool retido = false;
    bool reterFederais = false;
    QString discriminacaoDeducao;
};

struct DadosRps {
    int numero = 0;
    QString serie;
    QString tipo;       // "0" RPS, "1" conjugated, "2" coupon
    QDate emissao;
    QString status;     // "0" normal, "1" cancelled
    QString natureza;   // the nature's text as the entry stores it
    QString regime;     // the special regime's code ("0" to "6")
    QString codigoEstadoServico, codigoCidadeServico;
    QString codigoServicoMunicipio;
    Currency aliquotaPis, aliquotaCofins, aliquotaIr;
    QStringList observacoes;  // obs1 to obs8, the non-blank ones
    PrestadorRps prestador;
    TomadorRps tomador;
    std::vector<ItemRps> itens;
    ValoresRps valores;
    // The NFS-e of an authorised invoice, from its row (never part of the RPS document).
    QString numeroNFSe, chaveNFSe;
};

// The invoice of that number with the station's emitter; throws when there is no such invoice.
DadosRps LerDadosRps(QSqlDatabase db, int numero, int estacao);

// The document's XML (UTF-8, no indentation) and its reading. LerRpsXml throws on anything that is
// not an RPS document of this layout.
QByteArray EscreverRpsXml(const DadosRps& d);
DadosRps LerRpsXml(const QByteArray& xml);
// A batch of documents as the providers receive it.
QByteArray EscreverLoteRps(int numeroLote, const std::vector<QByteArray>& documentos);

// The file name of an invoice's document (no folder).
QString NomeArquivoRps(const DadosRps& d);

inline const QString kNamespaceRps = QStringLiteral("urn:qvr:nfse:rps:1");

}  // namespace nfse
