#pragma once
// A bank's code tables as data, one text format for every bank (written down in
// data/banking/README.md): per layout (c400, c240, comum) return code -> member and member -> code,
// remittance member -> code and code -> member, each with its own default (never the inverse taken
// for granted), descriptions by code, species, motive tables by member group with fallback texts and
// liquidation channels; a table may extend another and override its rows. The loader refuses unknown
// members, unknown kinds and duplicate keys; lookups never raise.

#include "banking/core/modelo/enums.h"
#include "platform/exception.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <functional>
#include <vector>
#include <memory>

class ETabelaCodigos : public Exception {
public:
    using Exception::Exception;
};

class TabelaCodigos {
public:
    enum Tipo { tRetorno, tRetornoCod, tRemessa, tComando, tDescricao, tEspecie, tCanal, TotalTipos };

    // Reads a table; `herdada` gives the text of a table named by "herda" (empty when unknown).
    static TabelaCodigos Carregar(const QString &nome, const QString &texto,
                                  const std::function<QString(const QString &)> &herdada = {});

    // A table that travels inside the library (data/banking/tabelas/<nome>.tbl), loaded once; its
    // "herda" rows name other tables of the same folder. Raises ETabelaCodigos when it is missing.
    static std::shared_ptr<const TabelaCodigos> Embutida(const QString &nome);
    // The shared codes of every bank ("base").
    static const TabelaCodigos &Base();

    QString Nome() const { return m_nome; }

    // The value of a key in the layout, else in "comum"; `achou` tells a row from the default.
    QString Valor(Tipo tipo, RIDOzLayoutRemessa layout, const QString &chave, bool *achou = nullptr) const;

    // The four occurrence conversions.
    RIDOzTipoOcorrencia CodOcorrenciaToTipo(RIDOzLayoutRemessa layout, int codigo, bool *achou = nullptr) const;
    QString TipoOcorrenciaToCod(RIDOzLayoutRemessa layout, RIDOzTipoOcorrencia tipo, bool *achou = nullptr) const;
    QString TipoOcorrenciaToCodRemessa(RIDOzLayoutRemessa layout, RIDOzTipoOcorrencia tipo) const;
    RIDOzTipoOcorrencia CodOcorrenciaToTipoRemessa(RIDOzLayoutRemessa layout, int codigo) const;
    // The text of a member by its own return code; empty when the member has no code of its own.
    QString TipoOcorrenciaToDescricao(RIDOzLayoutRemessa layout, RIDOzTipoOcorrencia tipo) const;
    // The motive text of a code in the group that holds the member, its fallback text, or empty.
    QString Motivo(RIDOzTipoOcorrencia tipo, const QString &codigo) const;
    QString Motivo(RIDOzTipoOcorrencia tipo, int codigo) const;
    QString Canal(RIDOzLayoutRemessa layout, const QString &codigo) const;
    QString Especie(RIDOzLayoutRemessa layout, const QString &sigla, bool *achou = nullptr) const;

private:
    static int layoutDe(const QString &texto);
    const QString *procurar(Tipo tipo, RIDOzLayoutRemessa layout, const QString &chave) const;
    // Return codes 0 to 999 of each layout, and the motive texts of codes 0 to 999 of each group,
    // resolved once: readers look every detail's code and motives up.
    void indexarRetorno();
    // The motive group of a member, as an index into m_motivoIndexado; -1: none.
    int grupoIndexado(RIDOzTipoOcorrencia tipo) const;

    QString m_nome;
    QHash<QString, QString> m_linhas[TotalTipos][3];  // per layout (c400, c240, comum): key -> value
    QHash<int, QString> m_padrao[TotalTipos];         // layout -> default value
    QMap<QString, QHash<QString, QString>> m_motivos;  // group -> code -> text
    QHash<QString, QString> m_motivoPadrao;            // group -> fallback text
    QHash<int, QString> m_grupoDe;                     // member -> group
    QString m_grupoResto;                              // the group of "*"
    // Per layout (c400, c240), by code: the member's ordinal, or its complement (~ordinal) when
    // the member is the default rather than a row of the table.
    std::vector<qint16> m_retornoIndexado[2];
    std::vector<int> m_grupoIndexado;                   // member -> group index (past its end: "*")
    int m_grupoRestoIndexado = -1;
    std::vector<std::vector<QString>> m_motivoIndexado;  // group index -> code 0..999 -> text or fallback
};
