#pragma once
// The rows one NF-e generation reads, in a fixed number of statements whatever the number of items:
// the station's parameters, the header, its customer and carrier, the items joined to their product,
// NCM row, import declaration and sale balance, and the children (volumes, instalments, coupons,
// referenced keys). Every value is kept as the exact text the server gave (numbers never pass
// through a binary float), by its lower-case column name.

#include "platform/currency.h"
#include "platform/decimal.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QTime>

#include <QHash>
#include <QSet>
#include <QStringView>
#include <QVarLengthArray>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

namespace pgdireto {
class Bruto;
}

namespace nfegeracao {

// What the read asks of a table it does not read whole: the columns the fill names somewhere, and
// the table's other columns, which the read leaves out. Together they are the table's columns.
struct ColunasTabelaGeracao {
    QString tabela;
    QStringList lidas;       // in the table's order
    QSet<QString> deixadas;
};
const std::vector<ColunasTabelaGeracao>& TabelasGeracao();

// A column of a table asked of a row that the read left out: a value that would otherwise be
// written as empty. A name the table has not at all reads as empty, as it always did.
class ColunaNaoLidaNFe : public std::logic_error {
public:
    ColunaNaoLidaNFe(const QString& tabela, const QString& coluna);
};

// The columns of a result, shared by its rows, by lower-case name. A note's fill asks each of its
// rows for tens of columns by name: a name the code writes as a literal is found by its address
// after its first look-up, in a small table of the asking thread, without hashing the text again.
class ColunasNFe {
public:
    // `tabela`, when given, is what the read asked of the result's table: a column it left out
    // throws ColunaNaoLidaNFe instead of reading as empty.
    explicit ColunasNFe(QHash<QString, int> nomes, const ColunasTabelaGeracao* tabela = nullptr);
    int Posicao(const QString& coluna) const;  // -1 when the result has none

private:
    int Buscar(const QString& coluna) const;
    QHash<QString, int> m_nomes;
    const ColunasTabelaGeracao* m_tabela = nullptr;
    quint64 m_id;  // never reused, so that a remembered address never answers for another result
};

class RegistroNFe {
public:
    bool Existe() const { return m_existe; }
    bool Nulo(const QString& coluna) const;
    QString Texto(const QString& coluna) const;  // null as empty
    QString Aparado(const QString& coluna) const { return Texto(coluna).trimmed(); }
    Currency Moeda(const QString& coluna) const;   // null or not a number as 0
    Decimal Numero(const QString& coluna) const;
    qint64 Inteiro(const QString& coluna) const;   // a number's whole part; null as 0
    bool Logico(const QString& coluna) const;      // true, 't', 'S', '1'
    QDate Data(const QString& coluna) const;
    QTime Hora(const QString& coluna) const;
    // The columns of a result, shared by its rows.
    using Colunas = std::shared_ptr<const ColunasNFe>;
    RegistroNFe() = default;
    RegistroNFe(Colunas colunas, std::vector<std::optional<QString>> valores);
    // A row of a result kept as the server sent it: a value becomes text (or a number) only when it
    // is asked for, and a number is read without a string of its own. `colunas` gives each name's
    // position in the result.
    RegistroNFe(Colunas colunas, std::shared_ptr<const pgdireto::Bruto> bruto, int linha);
    // The position of a column among the result's (-1 when it has none).
    int Posicao(const QString& coluna) const;
    // The same row under another index of names (a part of a joined row, under its own names).
    RegistroNFe ComColunas(Colunas colunas) const;
    // Whether the value at a position is a true flag (true, 't', 'S', '1').
    bool LogicoNa(int posicao) const;
    bool NuloNa(int posicao) const;

private:
    // The value at a position for a reading: the kept string itself, or the server's bytes widened
    // into `largo` (plain ASCII) or converted into `convertido`; null as an empty view.
    QStringView VistaNa(int posicao, QVarLengthArray<char16_t, 64>& largo, QString& convertido) const;
    QString TextoNa(int posicao) const;
    Colunas m_colunas;
    std::vector<std::optional<QString>> m_valores;
    std::shared_ptr<const pgdireto::Bruto> m_bruto;
    int m_linha = 0;
    int m_tamanho = 0;  // the values in the row
    bool m_existe = false;
};

struct ItemGeracaoNFe {
    RegistroNFe item;        // the nota2 row
    RegistroNFe produto;     // the active product (Existe false when missing or inactive)
    RegistroNFe ncm;         // the tax-approximation row of the item's NCM
    RegistroNFe importacao;  // the import declaration of the note's product
    // The sale balance (CONTROLAR_SALDO_VENDA): the sale item's quantity and what authorised notes
    // already invoiced of it.
    std::optional<Decimal> qtdVenda;
    Decimal qtdFaturada;
};

struct DadosGeracaoNFe {
    int loja = 1;
    int numero = 0;
    RegistroNFe parametros;      // parametros_nota of the station (the store's row first), with controla_arma
    RegistroNFe nota;
    RegistroNFe cliente;
    RegistroNFe transportadora;
    std::vector<ItemGeracaoNFe> itens;  // by pk
    std::vector<RegistroNFe> volumes;   // by code
    std::vector<RegistroNFe> parcelas;  // by due date
    std::vector<RegistroNFe> cupons;    // by pk
    QStringList referenciadas;          // the non-empty keys, by code
    int comandos = 0;                   // the statements sent
};

// The station's parameters row kept by one generator between its notes, with the version of the
// rows it came from (each row's transaction and place): a note asks the version alone and reads the
// wide row again only when it changed.
struct ParametrosGuardadosNFe {
    int estacao = 0, loja = 0;
    QString versao;
    RegistroNFe linha;
};

// The parameters alone (the validators need no more).
RegistroNFe LerParametrosGeracao(QSqlDatabase db, int estacao, int loja);
// The note's customer alone (no row when the note has none).
RegistroNFe LerClienteGeracao(QSqlDatabase db, int loja, int numero);
// Everything of the note (blank referenced-key rows skipped: the storing deletes them). A missing
// note leaves `nota` without a row.
// `guardados`, when given, keeps the parameters row between calls on the same connection.
// `enquantoLe`, when given, is the caller's work that needs nothing of the note, done while the
// server answers the read's trip (once, also when the read fails).
DadosGeracaoNFe LerDadosGeracao(QSqlDatabase db, int estacao, int loja, int numero, ParametrosGuardadosNFe* guardados = nullptr,
                                std::function<void()> enquantoLe = {});

}  // namespace nfegeracao
