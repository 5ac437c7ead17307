#pragma once
// What the NF-e entry form needs from the rest of the desk, through small interfaces with
// do-nothing defaults until their subsystems land: the station's parameters, the consultation of a
// note at the authority, the pre-generation checks and the generation itself, and the desk's list.

#include <QByteArray>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>

namespace nfeemissao {

class NotaNFe;

// The station's parametros_nota row of the selected store, as the form reads it.
struct ParametrosEmissaoNFe {
    int formaEmissao = 0;      // geral_formaemissao: 0 normal, 2 SCAN, 3 DPEC, 4 FS-DA, 5 SVC-AN
    int regimeCrt = 2;         // geral_regimecrt
    int casasQtd = 2;          // CASAS_DECIMAIS_QTD (2 to 7)
    int casasValor = 2;        // CASAS_DECIMAIS (2 to 6)
    QString dadosAdicionais;               // default of inf_adicionaisfisco
    QString dadosAdicionaisContribuinte;   // default of inf_adicionais
    bool controlarSaldoVenda = false;      // CONTROLAR_SALDO_VENDA
    bool pesoVolumesAuto = false;          // calcular_peso_volumes_auto_nfe
    QString uf;                            // emitente_uf: the note is dated in this state's zone
};

// The decimals of quantities and unit prices the form shows, which its opening gives the DANFE
// print too: quantities 2 to 7, unit prices 2 to 6.
inline int CasasQtdNFe(const ParametrosEmissaoNFe& p) { return std::clamp(p.casasQtd, 2, 7); }
inline int CasasValorUnNFe(const ParametrosEmissaoNFe& p) { return std::clamp(p.casasValor, 2, 6); }

// What a generation leaves: a signed, schema-valid document, or the reason it is not there.
struct GeracaoNFe {
    bool gerada = false;
    QByteArray xml;          // the signed document
    QString nomeArquivo;
    int modoTransmissao = 1;
    bool transmitir = false; // the user asked to transmit (or print a contingency note) now
    bool gravada = false;    // the generator stored it already (status, document, file name, mode)
    QString mensagem;        // why nothing was generated
};

class ServicosEmissaoNFe {
public:
    virtual ~ServicosEmissaoNFe() = default;
    // The note at the authority (ConsultaNFE): a text when the authority knows it and the stored
    // data were brought up to date (the save ends there), empty otherwise.
    virtual std::optional<QString> ConsultaNFE(int numero, int loja)
    {
        (void)numero;
        (void)loja;
        return std::nullopt;
    }
    // ValidaTransmissao: false when the authority already authorised the number; throws when it
    // cannot be reached.
    virtual bool ValidaTransmissao(int numero, int loja)
    {
        (void)numero;
        (void)loja;
        return true;
    }
    // validaParametros, validaProdutos, validaClientes: "ok" or the text to show.
    virtual QString ValidaParametros(const NotaNFe& nota) { (void)nota; return QStringLiteral("ok"); }
    virtual QString ValidaProdutos(const NotaNFe& nota) { (void)nota; return QStringLiteral("ok"); }
    virtual QString ValidaClientes(const NotaNFe& nota) { (void)nota; return QStringLiteral("ok"); }
    // GerarNFE: builds, signs and validates the note's document; the note records it unless the
    // generator stored it itself (`gravada`). A failure may also be thrown.
    virtual GeracaoNFe GerarNFE(const NotaNFe& nota, bool permitirTransmissao)
    {
        (void)nota;
        (void)permitirTransmissao;
        GeracaoNFe g;
        g.mensagem = QStringLiteral("Geração da NF-e não disponível nesta versão.");
        return g;
    }
};

// The next key of a column among a store's rows, under a lock that lasts until the caller's
// transaction ends (TBancoDados::GeraSequencia).
using GeraSequenciaEmissao = std::function<int(const QString& tabela, const QString& coluna, int loja)>;

}  // namespace nfeemissao
