#include "shell/email/promocao.h"

#include "shell/email/enviaemail.h"
#include "shell/funcoes_sql.h"
#include "shell/mensagens.h"

#include <QRegularExpression>
#include <QSqlQuery>

namespace UFuncoesGerais {

bool EnderecoEmailValido(const QString& endereco)
{
    static const QRegularExpression forma(QStringLiteral("^[^@\\s]+@[^@\\s]+$"));
    return forma.match(endereco.trimmed()).hasMatch();
}

DestinatariosPromocao BuscarDestinatariosPromocao(QSqlDatabase db, bool aniversariantes, int mes)
{
    DestinatariosPromocao r;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (aniversariantes)
        funcoes::Executa(q,
                         QStringLiteral("select  nome, email,  nascimento from clientes where email IS NOT NULL and  "
                                        "nascimento IS NOT NULL and EXTRACT(MONTH FROM  nascimento) = :nMes"),
                         {{QStringLiteral(":nMes"), mes}});
    else
        funcoes::Executa(q, QStringLiteral("select  nome, email from clientes where email IS NOT NULL and email <> :vazio"),
                         {{QStringLiteral(":vazio"), QStringLiteral(" ")}});
    while (q.next()) {
        ++r.linhas;
        const QString e = q.value(1).toString().trimmed();
        if (e.isEmpty()) continue;
        if (EnderecoEmailValido(e)) r.enderecos << e;
        else ++r.ignorados;
    }
    return r;
}

bool EnviaPromocaoEmail(QSqlDatabase db, const QString& assunto, const QString& mensagem, const QStringList& anexos,
                        bool aniversariantes, int mes)
{
    const DestinatariosPromocao d = BuscarDestinatariosPromocao(db, aniversariantes, mes);
    if (d.enderecos.isEmpty()) {
        // customers found but none with a usable address are, to the user, the same as none
        funcoes::Aviso(kSemClientesEmail);
        return false;
    }
    return EnviaEmailEmLotes(d.enderecos, assunto, mensagem, anexos, kLotePromocao, d.ignorados, db);
}

QString EmpresaPromocao(QSqlDatabase db, int estacao)
{
    try {
        return funcoes::ValorSQL(QStringLiteral("SELECT emitente_nomefantasia FROM parametros_nota WHERE estacao = :pEst "
                                                "ORDER BY loja LIMIT 1"),
                                 {{QStringLiteral(":pEst"), estacao}}, db)
            .toString();
    } catch (const std::exception&) {
        return QString();
    }
}

}  // namespace UFuncoesGerais
