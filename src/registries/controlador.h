#pragma once
// The headless registry form: one table searched by a chosen column, browsed, included, changed,
// deleted, saved and abandoned. States Navegando, Incluindo and Alterando give the buttons; the
// page and close guards refuse while an insert or change is open. Kinds, lengths and serial keys
// come from the catalog; a save writes only the columns that changed (other stations and the sale
// may write the rest of the row meanwhile), and an update that finds no row is an error.

#include "platform/interlocutor.h"
#include "registries/declaracao.h"
#include "shell/funcoes_sql.h"

#include <QList>
#include <QSet>
#include <QSqlDatabase>
#include <QVariantMap>

#include <functional>
#include <optional>

namespace registries {

enum class Estado { Navegando, Incluindo, Alterando };

struct Botoes {
    bool incluir = true, excluir = true, alterar = true, salvar = false, abandonar = false;
    bool operator==(const Botoes&) const = default;
};

class ControladorRegistro {
public:
    ControladorRegistro(RegistroDeclaracao declaracao, QSqlDatabase db);

    const RegistroDeclaracao& Declaracao() const { return decl_; }
    QSqlDatabase Banco() const { return db_; }

    // Showing the form: reads the columns, no row; the search list on its first entry.
    void Abrir();
    bool Aberto() const { return !colunas_.isEmpty(); }
    QString Titulo() const;

    const QList<ColunaInfo>& Colunas() const { return colunas_; }
    const ColunaInfo* Coluna(const QString& nome) const;
    QList<ColunaGrade> ColunasGrade() const;
    QStringList OpcoesPesquisa() const;  // captions, in order
    QString ColunaDaOpcao(int opcao) const;
    int OpcaoDaColuna(const QString& coluna) const;  // -1 when not offered
    QString Mascara(const QString& coluna) const;
    int TamanhoMaximo(const QString& coluna) const;  // 0: no limit

    // Search by the option's column; the Part's messages on a bad or empty key. False when no
    // search ran.
    bool Pesquisar(int opcao, const QString& chave);
    // Runs a statement of the registry's own (for registries that list by a fixed query).
    void Carregar(const ConsultaPesquisa& consulta);
    // Lists the whole table ordered by the option's column (then the key), a page at a time: the
    // first page now, the next one when the grid asks for it (CarregarMais). False when no listing ran.
    bool Listar(int opcao, int linhasPorPagina = kLinhasPorPagina);
    bool TemMaisLinhas() const { return paginada_.has_value(); }
    void CarregarMais();
    static constexpr int kLinhasPorPagina = 100;

    // Rows of the last search and the current row.
    int Linhas() const { return linhas_.size(); }
    int Atual() const { return atual_; }
    const QVariantMap& Linha(int i) const { return linhas_.at(i); }
    void IrPara(int linha);
    void Primeiro() { IrPara(0); }
    void Ultimo() { IrPara(linhas_.size() - 1); }
    void Anterior();
    void Proximo();

    // The value shown for a column: the edit buffer during an insert or change, else the current row.
    QVariant Valor(const QString& coluna) const;
    QString Texto(const QString& coluna) const { return Valor(coluna).toString(); }
    QVariant ValorOriginal(const QString& coluna) const { return original_.value(coluna.toLower()); }
    // Sets a value during an insert or change (false otherwise). An empty text is stored as null.
    bool SetValor(const QString& coluna, const QVariant& valor);
    bool Alterado(const QString& coluna) const { return alterados_.contains(coluna.toLower()); }
    // Form state kept beside the row by the hooks (a value shown for a field that is no column).
    void SetExtra(const QString& nome, const QVariant& valor);
    QVariant Extra(const QString& nome) const { return extras_.value(nome.toLower()); }
    bool Habilitado(const QString& coluna) const;
    QStringList ColunasAlteradas() const;

    // The five actions.
    bool Incluir();
    bool Alterar();
    bool Excluir();
    bool Salvar();
    void Abandonar();

    Estado EstadoAtual() const { return estado_; }
    bool Editando() const { return estado_ != Estado::Navegando; }
    Botoes BotoesHabilitados() const;
    QString DicaSalvar() const;
    QString DicaAbandonar() const;
    // The page and close guards (the close guard shows its refusal).
    bool PodeTrocarPagina() const { return estado_ == Estado::Navegando; }
    bool PodeFechar();

    // The field the form should focus next (set by the actions and the hooks).
    QString FocoPedido() const { return foco_; }
    void Focar(const QString& coluna);

    // Whom the refusals are told and the questions asked (the program's boxes unless the caller
    // hands another); the declaration's hooks tell theirs through it too.
    void usarInterlocutor(platform::Interlocutor& i) { interlocutor_ = &i; }
    platform::Interlocutor& interlocutor() const { return *interlocutor_; }

    // The form listens: the state, the row or a value changed; the focus was asked.
    std::function<void()> AoAtualizar;
    std::function<void(const QString&)> AoFocar;

    // The entries of a ListaConsulta or Escolhas field (a dependent list by the shown text of the
    // field it depends on) and the text shown for the field's current value.
    QList<Escolha> ItensLista(const QString& coluna) const;
    QString TextoLista(const QString& coluna) const;

    // Reads the row of the key again (after a save, or when another part wrote it).
    void RecarregarAtual();

private:
    void editar(Estado estado, const QVariantMap& linha);
    bool comLinha(const QString& semLinha) const;
    QVariant gravar();
    // A new row whose commit's answer was lost: it stands in the table as gravar() wrote it.
    bool incluida(const QVariant& chave) const;
    QVariant proximoCodigo();
    std::optional<Recusa> conferirValores() const;
    // What the declaration's dependants hold the record in (their descriptions); empty: none.
    QStringList dependentesEmUso(const QVariant& chave) const;
    QVariantMap lerLinha(const QVariant& chave) const;
    void notificar();

    RegistroDeclaracao decl_;
    QSqlDatabase db_;
    platform::Interlocutor* interlocutor_ = &platform::caixas();
    QList<ColunaInfo> colunas_;
    QList<QVariantMap> linhas_;
    int atual_ = -1;
    Estado estado_ = Estado::Navegando;
    QVariantMap buffer_;
    QVariantMap original_;
    QSet<QString> alterados_;
    funcoes::Parametros incluidos_;  // the columns and values the last inclusion wrote
    QVariantMap extras_;
    QString foco_;
    bool mudandoValor_ = false;
    std::optional<ConsultaPesquisa> paginada_;  // the listing whose next page is still to be read
    int linhasPorPagina_ = kLinhasPorPagina;
    int lidas_ = 0;  // rows of the listing read so far that the table still holds
};

// Rows of a query as maps by lower-case column name, decimals kept exact.
QList<QVariantMap> LerLinhas(const ConsultaPesquisa& consulta, QSqlDatabase db);

}  // namespace registries
