#pragma once
// The desk's list: the notes of the period plus every note with an open journal row, whatever its
// date, read from the shown columns only (never the XML texts), each row's situation parsed once.
// The buttons each situation enables and the row colours are tables of data over one reader.

#include "invoicing/nfe/diario_operacoes.h"
#include "invoicing/nfe/loja_nfe.h"
#include "invoicing/nfe/situacao_nota.h"

#include <QColor>
#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QString>

#include <optional>
#include <vector>

namespace nfedesk {

// The desk's buttons, as flags.
enum BotaoNFe : unsigned {
    bTransmitir = 1u << 0,             // "Transmitir"
    bSalvarPDF = 1u << 1,              // "Salvar PDF"
    bImprimirDanfe = 1u << 2,          // "Imprimir Danfe"
    bPreVisualizar = 1u << 3,          // "&Pré Visualizar Danfe"
    bConsultaSefaz = 1u << 4,          // "Consulta Sefaz"
    bExportarXML = 1u << 5,            // "Exportar XML"
    bCancelar = 1u << 6,               // "Cancelar NFE"
    bInutilizar = 1u << 7,             // "Inutilizar Faixa de Numeração"
    bCartaCorrecao = 1u << 8,          // "Carta de Correção da NFe"
    bImprimirCancelamento = 1u << 9,   // "Imprimir Cancelamento"
    bEmitir = 1u << 10,                // "Emitir"
};

// One row of the list.
struct LinhaNFe {
    int numero = 0;
    int loja = 1;
    QDate emissao;
    QString natureza;
    int codigoCliente = 0;
    QString nomeCliente;
    QString valorNota;  // as the database writes it (NUMERIC text)
    int tipo = 0;
    QString status;
    int cstat = 0;
    QString chave;
    QString protocolo;
    QString recibo;
    QString cancela;
    QString inutilizado;
    Situacao situacao = Situacao::Outra;
    // the open journal row of the number, if any
    std::optional<TipoOperacao> pendencia;
    int pendenciaEstacao = 0;
    QDateTime pendenciaDesde;  // in UTC

    // "Pendência": kind, station, since (on the clock of the state `uf`, else the machine's); empty
    // without one.
    QString TextoPendencia(const QString& uf = QString()) const;
};

// The buttons of a row: enabled ones set in `ligados`, the rest of `conhecidos` disabled. A row with
// an open journal row keeps its buttons: transmission, cancellation and the letter settle it first.
struct EstadoBotoes {
    unsigned ligados = 0;
    unsigned conhecidos = 0;
    bool Ligado(BotaoNFe b) const { return (ligados & b) != 0; }
};
EstadoBotoes BotoesDaNota(const LinhaNFe& linha);

struct CoresNFe {
    QColor fundo;
    QColor texto;
};
// The colours of a row by its status (compared in upper case); a pending row is amber.
CoresNFe CoresDaNota(const LinhaNFe& linha);

// "Pesquisar Por:" of the desk, in the combo's order.
enum class PesquisaNFe { Numero, Cliente, CodigoCliente };

class ListaNFe {
public:
    ListaNFe(QSqlDatabase db, LojaNFe loja);
    // The notes issued between the dates, and every note with an open journal row, by number.
    std::vector<LinhaNFe> Periodo(const QDate& de, const QDate& ate);
    // The search of the desk, by number: the note of that number, the notes whose customer's name
    // holds the text (the value in upper case) or the notes of that customer code. An empty value
    // finds nothing; a number that is not an integer is refused with its message in `erro`.
    std::vector<LinhaNFe> Pesquisa(PesquisaNFe campo, const QString& valor, QString* erro = nullptr);
    QSqlDatabase Conexao() const { return m_db; }
    LojaNFe Loja() const { return m_loja; }

private:
    // The rows of nota1 (and their open journal row) that the condition picks, by number.
    std::vector<LinhaNFe> Ler(const QString& condicao, const funcoes::Parametros& valores);
    QSqlDatabase m_db;
    LojaNFe m_loja;
};

}  // namespace nfedesk
