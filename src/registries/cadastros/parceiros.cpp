// The partner registry (a name) and the coupon quotas of a partner.
#include "registries/cadastros/parceiros.h"

#include "registries/controlador.h"
#include "shell/funcoes_sql.h"

namespace registries {

// Declares the partner form and, apart from it, runs the coupon quotas of one loaded partner
// straight against the database. A partner must be loaded before a quota can be added, and adding
// or deleting one reads the whole list again, so the rows in memory follow the table. Refusals go
// through the interlocutor and return false.
RegistroDeclaracao CadastroParceiros()
{
    RegistroDeclaracao d = Declaracao(QStringLiteral("TFrmCadastroParceiros"), QStringLiteral("Cadastro De Parceiros"),
                                      QStringLiteral("PARCEIROS"), QStringLiteral("CODIGO"));
    d.pesquisaAoSair = true;
    d.campos = {CampoCodigo(), CampoTexto(QStringLiteral("nome"), QStringLiteral("Nome"), 45)};
    return d;
}

bool ParceiroCupom::Carregar(const QString& codigo)
{
    const QString texto = codigo.trimmed();
    if (texto.isEmpty()) {
        Limpar();
        return false;
    }
    const std::optional<qint64> numero = CodigoDigitado(texto);
    // Clearing before the look-up means a failed load cannot leave the former partner's quotas on
    // screen.
    Limpar();
    // A figure above the integer range is not sent to the query; it ends in the same "not found"
    // notice as a code no partner has, because the rows are still empty.
    if (numero && *numero >= 0 && *numero <= std::numeric_limits<int>::max()) {
        codigo_ = *numero;
        recarregar();
    }
    if (linhas_.isEmpty()) {
        codigo_ = QVariant();
        interlocutor().aviso(QStringLiteral("Parceiro não encontrado!"));
        return false;
    }
    nome_ = linhas_.first().value(QStringLiteral("nome")).toString();
    return true;
}

void ParceiroCupom::Limpar()
{
    codigo_ = QVariant();
    nome_.clear();
    linhas_.clear();
}

// The left join starts from the partner, so an existing partner without quotas still gives one
// row, with a null `pk`. No rows at all therefore means no such partner. The newest quota comes
// first, and `pk` settles equal moments.
void ParceiroCupom::recarregar()
{
    linhas_ = LerLinhas({QStringLiteral("select tpc.pk, p.codigo codigo_parceiro, p. nome, tpc.qtd_cupom, tpc.data_adicao, "
                                        "tpc.uciduser, u.ucusername from parceiros p left join tab_parceiro_cupom tpc "
                                        "on p.codigo = tpc.codigo_parceiro left join UCTabUsers u on u.uciduser = tpc.uciduser "
                                        "where p.codigo = :nCod order by tpc.data_adicao desc nulls last, tpc.pk desc"),
                         {{QStringLiteral(":nCod"), codigo_}}},
                        db_);
}

bool ParceiroCupom::Incluir(const QString& quantidade, int usuario)
{
    const std::optional<qint64> qtd = CodigoDigitado(quantidade);
    if (quantidade.trimmed().isEmpty() || !qtd) {
        interlocutor().aviso(QStringLiteral("Informe a quantidade de Cupom!"));
        return false;
    }
    // An empty name stands for "no partner loaded", the state Limpar leaves.
    if (nome_.isEmpty()) {
        interlocutor().aviso(QStringLiteral("Informe o Parceiro!"));
        return false;
    }
    // A user number of zero or less is stored as null instead of as a reference to a user.
    funcoes::ExecuteSQL(QStringLiteral("insert into tab_parceiro_cupom (codigo_parceiro, qtd_cupom, data_adicao, uciduser) "
                                       "values (:pPARC, :pQTD, now(), :pUSER)"),
                        {{QStringLiteral(":pPARC"), codigo_}, {QStringLiteral(":pQTD"), *qtd},
                         {QStringLiteral(":pUSER"), usuario > 0 ? QVariant(usuario) : QVariant()}},
                        db_);
    recarregar();
    return true;
}

bool ParceiroCupom::Excluir(int linha)
{
    // An index out of range and the partner-only row both end with a null key, so one test refuses
    // both before the question is asked.
    const QVariant pk = linha >= 0 && linha < linhas_.size() ? linhas_.at(linha).value(QStringLiteral("pk")) : QVariant();
    if (pk.isNull()) {
        interlocutor().alerta(QStringLiteral("Nenhum registro selecionado para exclusão!"));
        return false;
    }
    if (!interlocutor().pergunta(QStringLiteral("Deseja excluir o registro selecionado ?"))) return false;
    funcoes::ExecuteSQL(QStringLiteral("delete from tab_parceiro_cupom where pk = :wPK"), {{QStringLiteral(":wPK"), pk}}, db_);
    // The list is replaced here, so row indexes taken before the call no longer hold.
    recarregar();
    return true;
}

}  // namespace registries
