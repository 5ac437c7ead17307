#pragma once
// The settings forms' rules without their windows, over the pages of ligacoes.h: the station's
// row of each page's table is read into a copy (a station without one sees the row the table's
// defaults would give it); "Confirmar" writes every table's changed columns, or inserts the new
// rows, in one transaction (a column another station saved since it was read is refused, never
// overwritten unseen), then opens the station's parameter sets again so every reader sees
// the change (a commit whose answer was lost is read back by what it wrote); "Cancelar" drops the copy. Secrets are shown masked, kept unless retyped and stored
// protected. The rules the forms keep between fields (exclusive choices, fields enabled by a box,
// codes looked up) live here too.

#include "cash/parametros/ligacoes.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>
#include <map>
#include <vector>

namespace shell {
class TDMGerais;
}

namespace parametroscaixa {

class EditorParametros : public parametros::FonteLigacoes {
public:
    // dm: the running program's parameter module (its sets are opened again after a save of this
    // station); null in tests that read the tables.
    EditorParametros(QSqlDatabase db, int estacao, const std::vector<Pagina>& paginas, shell::TDMGerais* dm = nullptr);
    QSqlDatabase Banco() const override { return db_; }

    void Abrir();
    int Estacao() const { return estacao_; }
    const std::vector<Pagina>& Paginas() const override { return paginas_; }
    bool Nova(const QString& tabela) const;

    // The control's value: bool for a check box, the caption or item for a choice or list, the text
    // for texts, codes and secrets (a secret reads empty), an amount as "0.00" (empty: none), a
    // whole number as int (null: none), the bytes of a picture.
    QVariant Valor(const QString& tabela, const Ligacao& l) const override;
    // Sets the control's value; returns the message to show when refused (the field is then cleared).
    QString Definir(const QString& tabela, const Ligacao& l, const QVariant& valor) override;
    // The binding of a column (the n-th when two controls share it).
    const Ligacao& Campo(const QString& tabela, const QString& coluna, int n = 0) const;
    // Through the first binding of the column.
    QVariant Valor(const QString& tabela, const QString& coluna) const { return Valor(tabela, Campo(tabela, coluna)); }
    QString Definir(const QString& tabela, const QString& coluna, const QVariant& valor)
    {
        return Definir(tabela, Campo(tabela, coluna), valor);
    }
    // The value as it will be written (a secret: as stored).
    QVariant Armazenado(const QString& tabela, const QString& coluna) const;
    bool SegredoGuardado(const QString& tabela, const QString& coluna) const override;

    bool Habilitado(const QString& tabela, const QString& coluna) const override;
    // The prefix an amount is shown with ("% " or "R$ "; empty for a plain amount).
    QString Prefixo(const QString& tabela, const QString& coluna) const override;
    // The items of a list, with the lists taken from the installation (printers, plans, scale models).
    QStringList Itens(const Ligacao& l) const override;

    bool Alterado() const;
    void Confirmar();
    void Cancelar();

    std::function<void()> aposGravar;           // after the commit (the main menu's mechanic entries)
    std::function<QStringList()> impressoras;  // the installed printers

protected:
    struct Linha {
        QVariantMap original, atual;
        std::map<QString, int> tipos;  // column -> QMetaType id
        bool nova = false;
    };
    // Inside the save's transaction, before and after the tables are written.
    virtual void antesDeGravar() {}
    virtual void depoisDeGravar() {}
    void aplicarRegras(const QString& tabela, const QString& coluna);
    QStringList tabelas() const;  // each once, in page order
    void gravarLinha(const QString& tabela);
    // The columns the save wrote, with their values: a commit whose answer was lost is read back by them.
    struct Gravado {
        QString tabela;
        QStringList colunas;
        QVariantList valores;
    };
    bool gravacaoNoBanco() const;
    // The row locked again for the save; a column to be written that changed since it was read is
    // refused by its caption (so is a row deleted meanwhile).
    void conferirOriginal(const QString& tabela, const QStringList& colunas);
    std::vector<Gravado> gravados_;

    QSqlDatabase db_;
    int estacao_;
    std::vector<Pagina> paginas_;
    shell::TDMGerais* dm_;
    std::map<QString, Linha> linhas_;
    std::map<QString, QString> segredos_;  // "tabela.coluna" -> the secret typed
};

// "Parâmetros Caixa": the station's cash settings, with the copy of station 1's.
class EditorCaixa : public EditorParametros {
public:
    EditorCaixa(QSqlDatabase db, int estacao, shell::TDMGerais* dm = nullptr);
    QString PerguntaImportar() const;
    // Takes station 1's values of the 19 columns into this station's row (updated when it has one,
    // inserted with the table's defaults in the others when not), dropping what was typed. The
    // message to show when station 1 has no settings (empty when copied).
    QString ImportarDaEstacao1();
};

// "Parâmetros Movimentação": the ten tables of the station.
class EditorMovimentacao : public EditorParametros {
public:
    EditorMovimentacao(QSqlDatabase db, int estacao, shell::TDMGerais* dm = nullptr);
};

// "Configurações PDV": the settings of any checkout station, in the registry forms' cycle.
class EditorPDV : public EditorParametros {
public:
    EditorPDV(QSqlDatabase db, shell::TDMGerais* dm = nullptr);
    // The stations that have settings, in order.
    QList<int> Estacoes() const;
    void Selecionar(int estacao);
    // A new station: the next number proposed (the one saved is taken again at the save, under a lock).
    int Incluir();
    bool Incluindo() const { return incluindo_; }
    void Abandonar();
    // The PDV, scale and SAT rows of the station, in one transaction; false when it failed.
    bool Excluir();

protected:
    void antesDeGravar() override;
    void depoisDeGravar() override;

private:
    int proximaEstacao() const;
    bool incluindo_ = false;
};

}  // namespace parametroscaixa
