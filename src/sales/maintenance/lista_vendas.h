#pragma once
// The sale maintenance list without its window: the period and search statements (posted and
// open or reversed sales only; a sale whose NFC-e got no answer is never listed), the command
// states and row colours of the current sale, the notes and "especificações" of a sale, the total
// refresh of an open sale, the duplicate command and the export of the period to a workbook.

#include "sales/posting/duplicacao.h"
#include "platform/interlocutor.h"
#include "sales/print/registro.h"
#include "shell/principal/pesquisa/pesquisa.h"

#include <QColor>
#include <QDate>
#include <QSqlDatabase>
#include <QString>

#include <array>
#include <optional>
#include <vector>

namespace UFuncoesVendas {

// The list's rows: a period (an inverted period lists nothing), one sale, a customer's sales.
std::vector<Registro> VendasPeriodo(QSqlDatabase db, const QDate& de, const QDate& ate);
std::vector<Registro> VendaUnica(QSqlDatabase db, int numero);
std::vector<Registro> VendasCliente(QSqlDatabase db, int cliente, std::optional<std::pair<QDate, QDate>> periodo);
// The searches of "[F6] - Pesquisar": "Pesquisa De Vendas" by any column of the sales (the chosen
// "numero" listed alone) and "Pesquisa De Produtos" over the items sold (the chosen item's "numero"
// listed alone); both keep the list's filter of posted and open or reversed sales.
shell::ConfigPesquisa ConfigPesquisaVendas();
shell::ConfigPesquisa ConfigPesquisaProdutosVendidos();
// The name of a customer of the registry (empty when none has the code).
QString NomeDoCliente(QSqlDatabase db, int codigo);
// The highest CF-e number (0: none).
qint64 UltimoCfe(QSqlDatabase db);

struct ComandosVenda {
    bool estornar = false, imprimir = false, produtos = false, servicos = false, gerarFiscal = false,
         editarObservacoes = false;
};
ComandosVenda EstadoComandos(const Registro& venda, bool temItens, bool temServicos);
bool TemItens(QSqlDatabase db, int numero);
bool TemServicos(QSqlDatabase db, int numero);

struct CorVenda {
    bool definida = false;
    QColor fundo, texto;
    bool negrito = false;
};
CorVenda CorLinha(const Registro& venda, qint64 ultimoCfe);

// "Inserir especificações": any sale.
void GravarEspecificacao(QSqlDatabase db, int numero, const QString& texto);
// The notes of a sale not posted; false (nothing written) for a posted sale.
bool GravarObservacoes(QSqlDatabase db, int numero, const std::array<QString, 4>& obs);
// After the items or services of an open sale changed: sub-total and total from them.
void AtualizarTotais(QSqlDatabase db, int numero);

// The sale screen the duplicate opens on the station's work tables; filled by the screen.
class AberturaTelaVenda {
public:
    virtual ~AberturaTelaVenda() = default;
    // whether this program has the sale screen open
    virtual bool Aberta() const { return false; }
    virtual void AbrirDuplicada() {}
};
// "Deseja duplicar a venda de nº N selecionada?" asked by the caller; the copy, then the screen.
// The copy takes the station's work tables, so it is refused while a sale screen works on them (in
// this program or at another computer on the same station), and a sale kept there is dropped first
// only when the clerk says so, with its trace, as the sale screen drops one (another user's kept
// sale with a manager's release). A refusal is said to `quem` and leaves `mensagem` empty; the copy's
// success is said to `quem` before the screen opens, its failure left to the caller in `mensagem`.
ResultadoDuplicacao DuplicarVenda(QSqlDatabase db, int numero, int estacao, int numeroCaixa, AberturaTelaVenda& tela,
                                  platform::Interlocutor& quem = platform::caixas());

// The period's sales (every LANCADO) into "RELATORIO_DE_MANUTENCAO_VENDAS.xlsx" of the folder:
// the title, 21 headings and a row per sale. The file's path, or empty with *erro.
QString ExportarManutencaoVendas(QSqlDatabase db, const QDate& de, const QDate& ate, const QString& pasta, QString* erro);

}  // namespace UFuncoesVendas
