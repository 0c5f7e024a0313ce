// Static elaboration in process: a process body expanded, statically
// elaborated, its exits restructured and lowered to bit level, then run by
// a small interpreter of bit-level statement lists so that the result can
// be compared with what the VHDL means for every input value.
#ifndef TARNVEL_TESTS_META_FIXTURE_H
#define TARNVEL_TESTS_META_FIXTURE_H

#include "expand_fixture.h"

#include "vhdl/eval/lower_static.h"
#include "vhdl/ir/expr_text.h"

#include <cstring>

namespace meta_test {

using expand_test::bit_env_t;
using expand_test::bit_value;

class Meta : public expand_test::Expansion {
protected:
    vhdl_node_t *unresolved = nullptr;
    bool pending_left = false;

    void TearDown() override
    {
        node_dispose(unresolved);
        unresolved = nullptr;
        meta_reset();
        expand_test::Expansion::TearDown();
    }

    // The body of a process after static elaboration only (null when the
    // compile stopped).
    vhdl_node_t *elaborated(const std::string &label)
    {
        vhdl_node_t *body = expanded(label);
        if (!body)
            return nullptr;
        bool ok = run([&] {
            meta_nesting_reset();
            meta_set_root(body);
            body = meta(body);
            meta_set_root(nullptr);
            pending_left = meta_pending_exit() != nullptr;
        });
        return ok ? body : nullptr;
    }

    // The body lowered to bit level: static elaboration, exit
    // restructuring, complex operators and eval.
    vhdl_node_t *lowered(const std::string &label)
    {
        vhdl_node_t *body = elaborated(label);
        if (!body)
            return nullptr;
        bool ok = run([&] {
            node_dispose(unresolved);
            unresolved = restructure_exits(nullptr, &body);
            int st = 0, pc = 0;
            body = complex(body, &st, &pc);
            if (pc)
                body = inline_predef(body);
            body = eval(body);
        });
        return ok ? body : nullptr;
    }

    // Runs a bit-level statement list; values of assigned bits go into env.
    // Condition variables start at their initial value 0 (a condition
    // held in one may be read, masked, where it was not assigned).
    void execute(const vhdl_node_t *list, bit_env_t &env)
    {
        if (depth++ == 0)
            node_walk_any(
                const_cast<vhdl_node_t *>(list),
                [](vhdl_node_t *n, void *arg) {
                    vhdl_symbol_t *s = n->kind == KIND_STATE ? state_symbol(n) : nullptr;
                    if (s && std::strncmp(s->name, "$$COND", 6) == 0)
                        static_cast<bit_env_t *>(arg)->insert({{s, (int)state_low(n)}, 0});
                    return false;
                },
                &env);
        run_list(list, env);
        depth--;
    }
    int depth = 0;

    void run_list(const vhdl_node_t *list, bit_env_t &env)
    {
        for (const vhdl_node_t *s = list; s; s = s->link) {
            switch (s->kind) {
            case TOK_ASSIGN: {
                std::vector<int> values;
                for (const vhdl_node_t *v = assign_value(s); v; v = v->next) {
                    if (v->kind == KIND_CONSTANT_NODE && const_node_high(v) > 0) {
                        for (int i = 0; i <= const_node_high(v); i++)
                            values.push_back((int)((const_node_bits(v) >> i) & 1));
                    } else {
                        values.push_back(bit_value(v, env));
                    }
                }
                size_t k = 0;
                for (const vhdl_node_t *t = assign_target(s); t; t = t->next, k++) {
                    ASSERT_EQ(t->kind, KIND_STATE) << "target bit";
                    env[{state_symbol(t), (int)state_low(t)}] = k < values.size() ? values[k] : 0;
                }
                break;
            }
            case KIND_IF_STATEMENT:
                run_list(bit_value(if_condition(s), env) ? if_then_part(s) : if_else_part(s), env);
                break;
            case KIND_CASE_STATEMENT:
                for (const vhdl_node_t *a = case_alternatives(s); a; a = a->link) {
                    if (!bit_value(when_choices(a), env))
                        continue;
                    EXPECT_EQ(a->kind, KIND_WHEN) << "a don't-care alternative was reached";
                    run_list(when_body(a), env);
                    break;
                }
                break;
            case KIND_LABEL:
                run_list(label_node_statement(s), env);
                break;
            case KIND_DECLARATION:
                break;
            case KIND_OPERATOR_INSTANCE:
                comparator(s, env);
                break;
            default:
                ADD_FAILURE() << "unexpected statement " << token_name(s->kind) << " (" << s->kind << ")";
                return;
            }
        }
    }

    // The comparator instances the relational operators become: LT, EQ
    // and GT of the unsigned operands DataA and DataB.
    void comparator(const vhdl_node_t *instance, bit_env_t &env)
    {
        std::string model = operator_model(instance);
        ASSERT_TRUE(model.rfind("_LSS_U", 0) == 0 || model.rfind("_GTR_U", 0) == 0 || model.rfind("_MAG_U", 0) == 0)
            << model;
        execute(operator_first_inputs(instance), env);
        execute(operator_second_inputs(instance), env);
        long a = 0, b = 0;
        for (const vhdl_node_t *list : {operator_first_inputs(instance), operator_second_inputs(instance)})
            for (const vhdl_node_t *c = list; c; c = c->link)
                if (c->kind == TOK_ASSIGN) {
                    vhdl_symbol_t *formal = state_symbol(assign_target(c));
                    std::string tail = path_tail(formal->name);
                    if (tail == "DataA")
                        a = get_object(env, formal);
                    else if (tail == "DataB")
                        b = get_object(env, formal);
                }
        for (const vhdl_node_t *d = operator_dependencies(instance); d; d = d->link) {
            if (d->kind != TOK_ASSIGN)
                continue;
            vhdl_symbol_t *formal = state_symbol(assign_target(d));
            std::string tail = path_tail(formal->name);
            long v = tail == "LT" ? a < b : tail == "GT" ? a > b : a == b;
            set_object(env, formal, v);
        }
        execute(operator_outputs(instance), env);
    }

    // Bits of an object in env (from its low bit).
    static void set_object(bit_env_t &env, vhdl_symbol_t *s, long value)
    {
        long low = (long)object_low(s), high = (long)object_high(s);
        for (long b = low; b <= high; b++)
            env[{s, (int)b}] = (int)((value >> (b - low)) & 1);
    }
    static long get_object(const bit_env_t &env, vhdl_symbol_t *s, bool *known = nullptr)
    {
        long low = (long)object_low(s), high = (long)object_high(s), v = 0;
        if (known)
            *known = true;
        for (long b = low; b <= high; b++) {
            auto it = env.find({s, (int)b});
            if (it == env.end()) {
                if (known)
                    *known = false;
                continue;
            }
            v |= (long)it->second << (b - low);
        }
        return v;
    }

    // Elements of `per` bits each ('0' and '1' of a multi-valued logic
    // type by the codes of their positions: '0' is the third literal).
    static void set_elements(bit_env_t &env, vhdl_symbol_t *s, long value, int per)
    {
        long low = (long)object_low(s), high = (long)object_high(s);
        for (long e = 0; low + e * per <= high; e++) {
            long code = per == 1 ? (value >> e) & 1 : 2 + ((value >> e) & 1);
            for (int k = 0; k < per; k++)
                env[{s, (int)(low + e * per + k)}] = (int)((code >> k) & 1);
        }
    }
    static long get_elements(const bit_env_t &env, vhdl_symbol_t *s, int per)
    {
        long low = (long)object_low(s), high = (long)object_high(s), v = 0;
        for (long e = 0; low + e * per <= high; e++) {
            long code = 0;
            for (int k = 0; k < per; k++) {
                auto it = env.find({s, (int)(low + e * per + k)});
                code |= (long)(it == env.end() ? 0 : it->second) << k;
            }
            v |= (per == 1 ? code & 1 : code == 3) << e;
        }
        return v;
    }

    // The elaboration symbol of a port, checked.
    vhdl_symbol_t *port(const std::string &name)
    {
        vhdl_symbol_t *s = object(name);
        EXPECT_NE(s, nullptr) << name;
        return s;
    }

    // The body run for every value of the ports a (four bits) and b (one
    // bit): y as expect(a, b) gives it.
    template <class F> void expect_y_of_a_b(const vhdl_node_t *body, F expect)
    {
        vhdl_symbol_t *a = port("a"), *b = port("b"), *y = port("y");
        for (long av = 0; av < 16; av++)
            for (long bv = 0; bv < 2; bv++) {
                bit_env_t env;
                set_object(env, a, av);
                set_object(env, b, bv);
                execute(body, env);
                ASSERT_EQ(get_object(env, y), expect(av, bv)) << expand_test::outline(body);
            }
    }
};

} // namespace meta_test

#endif
