#pragma once
// The CT-e entry desk headless ("Emissão de CTe"): the row stored at "Novo" (its number drawn by the
// table's sequence), fields written through bound statements, the three lists (referenced NF-e,
// cargo units, value components) written a row at a time, the parties looked up by code, the
// checks before "Salvar e Gerar" as a table of messages, and the buttons' states. The generation
// itself is the desk's (GerenciaCTe::Gerar, on its worker); it is given here as a call.

#include "invoicing/transport/entrada_transporte.h"
#include "shell/limites_colunas.h"

#include <QDate>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>
#include <vector>

namespace transportdesk {

// The checks in their order.
const std::vector<ValidacaoEntrada>& ValidacoesCTe();

// The parties of a CT-e, each a code and a name column of `cte`.
enum class ParteCTe { Remetente, Destinatario, Expedidor, Recebedor, Outros, Seguradora };

inline const QString kGlobalizadoPoucasNotas = QStringLiteral("Só é possivel emitir Cte Globalizado para mais de 5");
inline const QString kDestinatarioGlobalizado = QStringLiteral("DIVERSOS");

// A list of the form stored as the index of its item (0 = the first).
struct ListaEntrada {
    const char* coluna;
    const char* rotulo;
    std::vector<const char*> itens;
};
// "Tipo do CTe", "Tipo de Serviço", "Tomador do Serviço", "Forma de Pagamento", "Responsável Pelo Seguro".
const std::vector<ListaEntrada>& ListasCTe();
// "Situação Tributária": the items; the row keeps the item's first three characters (its code).
const std::vector<const char*>& SituacoesTributariasCTe();
// "Tipo Med." of the cargo units ("CAIXAS" first, the default).
const std::vector<const char*>& TiposMedidaCTe();

// Where the service starts and where it ends.
enum class LocalPrestacao { Inicio, Fim };
struct Municipio {
    QString codigo, nome;
};

// A row of one of the three lists as its grid shows it.
struct LinhaListaCTe {
    int codigo = 0;
    QStringList valores;
};

inline const QString kConfirmaExclusao = QStringLiteral("Confirma Exclusão do Item Selecionado?");

class EntradaCTe {
public:
    explicit EntradaCTe(QSqlDatabase db);

    // "Novo CTe - [F2]": a row dated `hoje`, "Em Digitação", its number drawn now. The number.
    int Novo(const QDate& hoje);
    // The management desk's double-click: an existing row, "Alterar" enabled unless it was sent.
    bool Abrir(int numero);
    // "Alterar - [F3]": a generated row back to editing (its generated XML dropped), refused once
    // sent; the refusal's message, empty when editing.
    QString Alterar(const std::function<ResultadoTransporte(int)>& reabrir);
    // "Salvar e Gerar - [F4]": the checks, then `gerar` (the desk's generation). After a
    // generation "Salvar e Gerar" stays disabled until "Alterar".
    ResultadoTransporte SalvarEGerar(const std::function<ResultadoTransporte(int)>& gerar);
    // Closing the window: a row being entered stays "Em Digitação".
    void Fechar();

    // A field of `cte` by its column (only the entry's own columns; any other is refused).
    void Definir(const QString& coluna, const QVariant& valor);
    QVariant Valor(const QString& coluna) const;
    // Several fields at once, in one statement (the same columns as Definir). Empty when written;
    // else, nothing written, the message naming the first field its column cannot hold.
    QString Gravar(const std::vector<std::pair<QString, QVariant>>& campos);
    // What a column of the CT-e (`tabela` empty) or of one of its lists can hold: the window bounds
    // its fields by it.
    funcoes::LimiteColuna Limite(const QString& tabela, const QString& coluna) const;
    // A list's item by its index (out of the list: refused).
    void DefinirLista(const QString& coluna, int indice);
    // "Situação Tributária": the item chosen, its code kept.
    void DefinirSituacaoTributaria(const QString& item);
    // "CFOP" typed or picked: written; the nature of the operation is its description's first 60
    // characters when the code is in `cfop` (true), else left as it is (false).
    bool DefinirCfop(const QString& cfop);
    // The start or end of the service: the state and one of its municipalities (the name written
    // beside its code). Empty when written, else the message (a city of another state, none).
    QString DefinirLocal(LocalPrestacao local, const QString& uf, const QString& codigoCidade);

    // What the form's lists offer: the states of `cidades`, a state's municipalities, the units.
    QStringList Estados() const;
    std::vector<Municipio> Cidades(const QString& uf) const;
    QStringList Unidades() const;
    // A list's rows for its grid: notes (key), units (un, measure, quantity), components (name, value).
    std::vector<LinhaListaCTe> Linhas(const QString& tabela) const;

    // A party by its customer code: empty when found (its name written), else the message.
    QString DefinirParte(ParteCTe parte, const QString& codigo);
    // "Globalizado": refused (its message) with fewer than five referenced NF-e; ticked, the
    // recipient becomes "DIVERSOS" and is not asked for.
    QString DefinirGlobalizado(bool globalizado);
    bool Globalizado() const;

    // The lists: each row written at once; removals only while editing.
    void IncluirNota(const QString& chave);
    void IncluirUnidade(const QString& un, const QString& tipoMedida, double quantidade);
    void IncluirComponente(const QString& nome, double valor);
    // false when nothing was removed (not editing, a row without its code)
    bool Excluir(const QString& tabela, int codigo);
    // "Total Serviço" as the sum of the components (done when one is added or removed; a CT-e
    // without components keeps the total typed), and "Valor ICMS" as the base times the rate,
    // rounded to the cent (done when either is posted; without both it is left as typed).
    void TotalizarComponentes();
    void CalcularICMS();
    int Contar(const QString& tabela) const;

    // The first failing check, or none.
    std::optional<ValidacaoEntrada> Validar() const;

    int Numero() const { return m_estado.Numero(); }
    bool Editando() const { return m_estado.Editando(); }
    bool EmOutraEstacao() const { return m_estado.EmOutraEstacao(); }
    const BotoesEntrada& Botoes() const { return m_estado.Botoes(); }

private:
    QSqlDatabase m_db;
    EstadoEntrada m_estado;
};

}  // namespace transportdesk
